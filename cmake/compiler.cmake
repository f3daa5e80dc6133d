# Flags, linker and compiler cache. A preset adds its own flags through LUMO_FLAGS.

separate_arguments(LUMO_PRESET_FLAGS UNIX_COMMAND "${LUMO_FLAGS}")
separate_arguments(LUMO_PRESET_LINK_FLAGS UNIX_COMMAND "${LUMO_LINK_FLAGS}")

# What the build derives once for every checkout (the unpacked profile, the precompiled headers) lies outside the tree,
# so that each checkout's flags name the same files and a second checkout builds from the first one's compiler cache.
if(IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(LUMO_CACHE $ENV{XDG_CACHE_HOME}/lumo)
elseif(IS_ABSOLUTE "$ENV{HOME}")
    set(LUMO_CACHE $ENV{HOME}/.cache/lumo)
else()
    set(LUMO_CACHE ${PROJECT_BINARY_DIR})
endif()

# `release` lays out and inlines the code by where whole matches and the lobby spent their time in a build that counted
# it (tools/train-profile takes that profile again). A function changed since the profile was taken is built as if it
# had none, so an old profile costs speed, never correctness. The profile's digest names the file that the flags read,
# so that a new profile builds everything again.
option(LUMO_USE_PROFILE "Lay out and inline the code by the kept profile of the game's time" OFF)
set(LUMO_PROFILE_FLAGS)
if(LUMO_USE_PROFILE)
    set(archive ${PROJECT_SOURCE_DIR}/cmake/lumo-profile.tar.xz)
    file(SHA256 ${archive} digest)
    string(SUBSTRING ${digest} 0 16 digest)
    set(folder ${LUMO_CACHE}/profiles/${digest})
    file(LOCK ${folder} DIRECTORY GUARD FILE)
    if(NOT EXISTS ${folder}/lumo.profdata)
        file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${folder}/unpacked)
        file(RENAME ${folder}/unpacked/lumo.profdata ${folder}/lumo.profdata)
        file(REMOVE_RECURSE ${folder}/unpacked)
    endif()
    file(LOCK ${folder} DIRECTORY RELEASE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${archive})
    set(LUMO_PROFILE_FLAGS -fprofile-instr-use=${folder}/lumo.profdata -Wno-profile-instr-out-of-date
                           -Wno-profile-instr-unprofiled)
endif()

set(LUMO_COMPILE_FLAGS
    -std=c++20 -pthread -fPIE -ffp-contract=off
    -Wall -Wextra -Werror -Wno-missing-field-initializers
    -Wno-deprecated-declarations # the standard library of Debian 12 trips it in its own std::stable_sort
    ${LUMO_PRESET_FLAGS} ${LUMO_PROFILE_FLAGS})
add_compile_options(${LUMO_COMPILE_FLAGS})

# mold finds symbols in any order of archives, which lets the folders of one layer use each other. Each segment starts
# on a page of its own: this mold can otherwise put a program's thread-local block just before its read-only-after-
# relocation pages, so that the loader refuses to start it ("cannot apply additional memory protection"). A preset's own
# link flags follow: `release` folds functions of the same code whose address nothing compares (a tenth of the code).
add_link_options(-fuse-ld=mold -pthread -Wl,--as-needed -Wl,-z,separate-loadable-segments ${LUMO_PRESET_FLAGS}
                 ${LUMO_PRESET_LINK_FLAGS})

# Thin archives only point at their objects, so a changed file is not copied again.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

# Paths are hashed relative to the checkout, so that a second checkout builds from the first one's cache.
find_program(CCACHE ccache REQUIRED)
set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
