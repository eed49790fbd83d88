# One GoogleTest executable per *_test.cpp file of a tests/ folder, each registered with CTest.
function(codelark_add_tests)
    cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(source IN LISTS test_sources)
        get_filename_component(stem ${source} NAME_WE)
        set(target test_${stem})
        add_executable(${target} ${source})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} codelark_test_support
            GTest::gtest GTest::gmock GTest::gtest_main codelark_warnings)
        add_test(NAME ${stem} COMMAND ${target})
        set_tests_properties(${stem} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CODELARK_SOURCE_DIR=${PROJECT_SOURCE_DIR};CODELARK_BINARY_DIR=${PROJECT_BINARY_DIR}"
            TIMEOUT 600)
    endforeach()
endfunction()
