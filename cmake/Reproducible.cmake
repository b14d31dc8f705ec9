# What makes a build give the same bytes from the same sources, whatever the folder, the
# time, the time zone, the locale or the umask it runs in. Included by the root
# CMakeLists.txt.

# No source or build folder in a shipped binary (__FILE__, and the paths of debug
# information where a build keeps any): both are written relative. Debug builds keep
# their absolute paths, for the debugger.
if(NOT MSVC)
    # The build folder is often inside the source folder; GCC and clang try the last
    # map first, so the build folder's goes last.
    add_compile_options(
        "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
        "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()

# The Windows programs carry no link time in their PE header (zero instead). Set here
# rather than in the toolchain files, so that build folders configured before apply it
# too.
if(MINGW)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

# The time every packed file carries (the Windows zips and installers, the Debian
# package, the site's zip): SOURCE_DATE_EPOCH when set (scripts/release.sh sets the
# commit's time), else the time of the commit the sources are checked out at, else a
# fixed time. Read at configure time; a later change needs a new configure.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(VESSMAR_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE VESSMAR_SOURCE_DATE_EPOCH
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT VESSMAR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        set(VESSMAR_SOURCE_DATE_EPOCH 315532800) # 1980-01-01, the earliest a zip can hold
    endif()
endif()
if(NOT VESSMAR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: ${VESSMAR_SOURCE_DATE_EPOCH}")
endif()

# Installed folders get the same mode whatever the umask (files have theirs from the
# install rules).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
