# One GoogleTest executable per *_test.cpp file of a tests/ folder, each registered with CTest.
# Tests that open widgets are Qt Test programs (codelark_add_qt_tests).
function(codelark_add_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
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

# One QTest program per *_qtest.cpp file of a tests/ folder, on the offscreen platform; only when
# the Qt program is built. LIBS names what the tests use besides the main window's widgets.
function(codelark_add_qt_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    if(NOT CODELARK_BUILD_GUI OR NOT TARGET codelark_widgets)
        return()
    endif()
    find_package(Qt6 REQUIRED COMPONENTS Test)
    file(GLOB qt_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
    foreach(source IN LISTS qt_tests)
        get_filename_component(stem ${source} NAME_WE)
        add_executable(test_${stem} ${source})
        set_target_properties(test_${stem} PROPERTIES AUTOMOC ON)
        target_link_libraries(test_${stem} PRIVATE codelark_widgets ${ARG_LIBS}
            codelark_test_support Qt6::Test codelark_qt_strict codelark_warnings)
        add_test(NAME ${stem} COMMAND test_${stem})
        set_tests_properties(${stem} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
            TIMEOUT 600)
    endforeach()
endfunction()
