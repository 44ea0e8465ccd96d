# Writes the name a recording gives the build it was played on (the version and the commit the
# sources are at) into OUT, and touches OUT only when the name changed: run at every build, so a
# build after a new commit names that commit without the build being set up again.
#   cmake -DSOURCE=DIR -DVERSION=V -DOUT=FILE -P cmake/build_name.cmake
execute_process(COMMAND git rev-parse --short HEAD WORKING_DIRECTORY "${SOURCE}"
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT commit)
    set(commit "unknown")
endif()
set(text "#define TAPFALL_BUILD \"tapfall ${VERSION} ${commit}\"\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
    file(WRITE "${OUT}" "${text}")
endif()
