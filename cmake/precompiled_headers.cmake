# Precompiled headers are built outside the tree, in a folder named after everything that goes into them. Every
# checkout then compiles against the very same file, which CMake's own precompiled headers cannot offer to ccache.

set(LUMO_HEADER_CACHE ${LUMO_CACHE}/headers)

execute_process(
    COMMAND dpkg-query --show clang-19 libc6-dev linux-libc-dev libstdc++-*-dev libfmt-dev libglm-dev libgtest-dev
    OUTPUT_VARIABLE LUMO_HEADER_VERSIONS ERROR_QUIET)

# Precompiles the given files of this folder as one header, and sets `result` to the flags that use it.
function(lumo_precompile result)
    set(text "")
    foreach(file IN LISTS ARGN)
        file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${file} includes)
        string(APPEND text "${includes}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${file})
    endforeach()
    string(SHA1 key "${CMAKE_CXX_COMPILER_VERSION} ${LUMO_COMPILE_FLAGS} ${LUMO_HEADER_VERSIONS} ${text}")
    set(folder ${LUMO_HEADER_CACHE}/${key})

    file(LOCK ${folder} DIRECTORY GUARD FUNCTION)
    if(NOT EXISTS ${folder}/all.pch)
        message(STATUS "Precompiling ${ARGN}")
        file(WRITE ${folder}/all.h "${text}")
        execute_process(
            COMMAND ${CMAKE_CXX_COMPILER} ${LUMO_COMPILE_FLAGS} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                    -x c++-header ${folder}/all.h -o ${folder}/all.pch
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(${result} "SHELL:-include-pch \"${folder}/all.pch\"" "SHELL:-Xclang -fno-pch-timestamp" PARENT_SCOPE)
endfunction()

lumo_precompile(LUMO_SOURCE_HEADER precompiled_sources.h)
lumo_precompile(LUMO_TEST_HEADER precompiled_sources.h precompiled_tests.h)
