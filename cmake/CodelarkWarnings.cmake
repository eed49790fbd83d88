# One place for the warning flags every target of ours uses.
add_library(codelark_warnings INTERFACE)
target_compile_options(codelark_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
        -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)

# Adds a static core library from every .cpp file of the calling folder (not its subfolders), or
# of the subfolders named after FOLDERS.
function(codelark_core_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS" ${ARGN})
    if(ARG_FOLDERS)
        set(patterns ${ARG_FOLDERS})
        list(TRANSFORM patterns PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
        list(TRANSFORM patterns APPEND /*.cpp)
    else()
        set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE codelark_warnings)
endfunction()
