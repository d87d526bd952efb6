# Shared build rules of the project.

function(krd_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# krd_library(NAME DIR dir... KIND SHARED|STATIC|OBJECT LIBS ... [LAYER folder]): one library made
# of every source in the given folders. Without LAYER its users see the whole of src; with LAYER
# (a folder below src, e.g. host/base) they see that folder only, through a root of its own in the
# build tree, so that a library sees just its own folder and those of the libraries it links: an
# include that points up the layers is not found.
function(krd_library name)
    cmake_parse_arguments(ARG "" "KIND;LAYER" "DIR;LIBS" ${ARGN})
    if(NOT ARG_KIND)
        set(ARG_KIND SHARED)
    endif()
    set(sources)
    foreach(dir ${ARG_DIR})
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        return()
    endif()
    add_library(${name} ${ARG_KIND} ${sources})
    if(ARG_LAYER)
        set(root ${CMAKE_BINARY_DIR}/layers/${name})
        get_filename_component(parent ${root}/${ARG_LAYER} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${ARG_LAYER} ${root}/${ARG_LAYER} SYMBOLIC)
        target_include_directories(${name} PUBLIC ${root})
    else()
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    krd_warnings(${name})
endfunction()

# krd_tests(AREA LIBS ...): every tests/AREA/tst_*.cpp becomes one QtTest executable under CTest.
function(krd_tests area)
    cmake_parse_arguments(ARG "" "" "LIBS;SUPPORT" ${ARGN})
    file(GLOB suites CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/tst_*.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/support/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${area}/support/*.h)
    foreach(suite ${suites})
        get_filename_component(base ${suite} NAME_WE)
        set(target ${area}_${base})
        add_executable(${target} ${suite} ${support})
        target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${area})
        krd_warnings(${target})
        set_property(GLOBAL APPEND PROPERTY KRD_TEST_SUITES ${target})
        add_test(NAME ${area}.${base} COMMAND ${target})
        set_tests_properties(${area}.${base} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KRD_BIN_DIR=${CMAKE_BINARY_DIR}/bin;KRD_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
            TIMEOUT 600)
    endforeach()
endfunction()
