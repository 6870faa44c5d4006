# Build speed: ccache that hits across checkouts, and unity batches per source folder.

option(ZELQA_UNITY_BUILD "Compile each source folder as one unit" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    # Paths under the checkout are hashed relative to it, so a clone in another folder hits the
    # same entries; the precompiled header and the time macros need their sloppiness to be used.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_NOHASHDIR=1"
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime,locale"
        "${CCACHE_PROGRAM}")
    # Nor may absolute folders reach the object files (debug info, __FILE__).
    add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=")
endif()

# A section per function, for the client's link to lay them out in the order they first run
# (src/CMakeLists.txt); the targets that share the client's precompiled header take it too.
set(ZELQA_FUNCTION_SECTIONS -ffunction-sections)

# The default linker spends minutes on the test executables; mold links them in seconds.
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

# A unit of more sources than this is split: the largest (a folder of widget tests) then stays
# near 0.7 GB of compiler memory, so two compilers fit beside each other on a small machine.
set(ZELQA_UNITY_BATCH_SIZE 8 CACHE STRING "Most sources in one unity unit")

# Puts every source of `target` in the unity group of its folder, a folder of more than
# ZELQA_UNITY_BATCH_SIZE sources in several groups of at most that many. (CMake's own
# UNITY_BUILD_BATCH_SIZE is not used by group mode, so the groups carry it out.)
function(zelqa_unity_by_folder target)
    if(NOT ZELQA_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(counted_folders)
    foreach(source IN LISTS sources)
        if(source MATCHES "\\.cpp$")
            get_filename_component(folder "${source}" DIRECTORY)
            file(RELATIVE_PATH group "${CMAKE_SOURCE_DIR}" "${folder}")
            string(MAKE_C_IDENTIFIER "${group}" counter)
            if(NOT "${counter}" IN_LIST counted_folders)
                list(APPEND counted_folders "${counter}")
                set(count_${counter} 0)
            endif()
            math(EXPR batch "${count_${counter}} / ${ZELQA_UNITY_BATCH_SIZE}")
            math(EXPR count_${counter} "${count_${counter}} + 1")
            if(batch GREATER 0)
                string(APPEND group "_${batch}")
            endif()
            set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                PROPERTIES UNITY_GROUP "${group}")
        endif()
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
        UNITY_BUILD_BATCH_SIZE ${ZELQA_UNITY_BATCH_SIZE})
endfunction()
