#include "app/widget_seams.h"

namespace codelark::app {

void attachSearchWidgets(WidgetSeams& /*seams*/) {}

}  // namespace codelark::app
