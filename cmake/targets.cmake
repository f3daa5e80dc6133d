# Folders become targets here. A target is named after its path: src/shared/netcode is `shared_netcode`.

function(lumo_target_name result folder)
    file(RELATIVE_PATH path ${CMAKE_CURRENT_SOURCE_DIR} ${folder})
    string(REPLACE "/" "_" name "${path}")
    set(${result} ${name} PARENT_SCOPE)
endfunction()

# Sets `result` to the folders that match the patterns.
function(lumo_folders result)
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true ${ARGN})
    list(FILTER entries EXCLUDE REGEX "\\.[a-z]+$")
    set(${result} ${entries} PARENT_SCOPE)
endfunction()

function(lumo_compile_as_source target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_compile_options(${target} PRIVATE ${LUMO_SOURCE_HEADER})
endfunction()

# lumo_layer(NAME FOLDERS pattern... [ABOVE layer...])
# Makes one static library of each folder, and `lumo::NAME`, which links them and the layers below. The libraries do
# not name each other, so all of them compile side by side; tools/check-tree keeps their includes pointing down.
function(lumo_layer layer)
    cmake_parse_arguments(ARG "" "" "FOLDERS;ABOVE" ${ARGN})
    add_library(layer_${layer} INTERFACE)
    add_library(lumo::${layer} ALIAS layer_${layer})
    lumo_folders(folders ${ARG_FOLDERS})
    foreach(folder IN LISTS folders)
        lumo_target_name(name ${folder})
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        if(sources)
            add_library(${name} STATIC ${sources})
            lumo_compile_as_source(${name})
            target_link_libraries(layer_${layer} INTERFACE ${name})
        endif()
    endforeach()
    list(TRANSFORM ARG_ABOVE PREPEND lumo::)
    target_link_libraries(layer_${layer} INTERFACE ${ARG_ABOVE})
endfunction()

# Lets a folder's .cpp files use outside libraries.
function(lumo_wraps library)
    if(TARGET ${library})
        list(TRANSFORM ARGN PREPEND ext::)
        target_link_libraries(${library} PRIVATE ${ARGN})
    endif()
endfunction()

# lumo_program(NAME FOLDER library...)
function(lumo_program name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(sources)
        add_executable(${name} ${sources})
        lumo_compile_as_source(${name})
        target_link_libraries(${name} PRIVATE ${ARGN})
    endif()
endfunction()
