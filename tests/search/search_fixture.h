#pragma once
// A real library in a temporary folder with fake windows, for the search tests.

#include "tests/support/library_fixture.h"

namespace codelark::testing {

using SearchLibrary = LibraryFixture;

}  // namespace codelark::testing
