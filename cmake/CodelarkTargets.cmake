# The project's targets and their boundaries. Headers are included as "folder/name.h" from the
# repository root, but the root itself is on no include path: each target exports a root of its
# own in the build tree (include/<target>/<folder>, a link to its source folder), so a target
# sees the headers of the folders it links and no others, and an undeclared dependency does not
# build.
include_guard(GLOBAL)

# Makes <build>/include/<target> hold the given source folders and adds it to the target's include
# path with the given scope (PUBLIC, PRIVATE or INTERFACE).
function(codelark_include_folders target scope)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    foreach(folder IN LISTS ARGN)
        set(source ${PROJECT_SOURCE_DIR}/${folder})
        set(link ${root}/${folder})
        if(IS_SYMLINK ${link})
            continue()
        endif()
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT EXISTS ${link})
            file(CREATE_LINK ${source} ${link} RESULT failed SYMBOLIC)
            if(failed STREQUAL "0")
                continue()
            endif()
        endif()
        # Where links cannot be made, a copy of the headers, made again when one of them changes.
        file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${source}/*.h)
        file(COPY ${source}/ DESTINATION ${link} FILES_MATCHING PATTERN "*.h")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# Adds a static core library from every .cpp file of the calling folder (not its subfolders), or
# of the subfolders named after FOLDERS. PUBLIC names the libraries its headers include, PRIVATE
# those only its .cpp files use.
function(codelark_core_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;FOLDERS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_FOLDERS)
        set(folders ${ARG_FOLDERS})
        list(TRANSFORM folders PREPEND ${folder}/)
    else()
        set(folders ${folder})
    endif()
    set(patterns ${folders})
    list(TRANSFORM patterns PREPEND ${PROJECT_SOURCE_DIR}/)
    list(TRANSFORM patterns APPEND /*.cpp)
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(${name} STATIC ${sources})
    codelark_include_folders(${name} PUBLIC ${folders})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} codelark_warnings)
endfunction()

# The compile definitions of every target that uses Qt: no implicit conversions between char
# strings and QString (the program's texts are GB18030 and convert only at the boundary), string
# concatenation through QStringBuilder, and none of the API Qt 6 deprecated.
add_library(codelark_qt_strict INTERFACE)
target_compile_definitions(codelark_qt_strict INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060000)

# Adds the static library of a folder's Qt widgets (the calling widgets/ folder), built with moc.
function(codelark_widget_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    codelark_include_folders(${name} PUBLIC ${folder})
    target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_PUBLIC}
        PRIVATE ${ARG_PRIVATE} codelark_qt_strict codelark_warnings)
endfunction()
