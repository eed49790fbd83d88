# CODELARK_REAL_SOURCES: the folder of public Easy Language sources kept beside the project (not
# in it) that the page checks and an end-to-end session render; tests without it skip or fall
# back to small texts of their own.
include_guard(GLOBAL)
set(codelark_real_sources_default "${PROJECT_SOURCE_DIR}/../shared/corpus/real")
if(NOT EXISTS "${codelark_real_sources_default}")
    set(codelark_real_sources_default "${PROJECT_SOURCE_DIR}/../../shared/corpus/real")
endif()
set(CODELARK_REAL_SOURCES "${codelark_real_sources_default}" CACHE PATH
    "Folder of real Easy Language sources for the page checks")
