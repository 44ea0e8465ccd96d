# The game's own sprites and sounds are drawn by the generators in tools/ into the build's
# assets folder, never kept in the repository. A content path that the content folder does
# not have is looked up there (engine/content.h), so every program and test finds them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(TAPFALL_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

# One generator (with its arguments after the folder): its folder under the assets is made
# afresh whenever the script changes, so a sprite or sound taken out of the script does not
# linger. A stamp stands for the many files.
function(tapfall_generate script folder)
    set(stamp ${CMAKE_BINARY_DIR}/assets-${folder}.stamp)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAPFALL_ASSETS_DIR}/${folder}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/${script} ${TAPFALL_ASSETS_DIR} ${ARGN}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/${script}
        COMMENT "Making the game's ${folder} with tools/${script}"
        VERBATIM)
    set(TAPFALL_ASSET_STAMPS ${TAPFALL_ASSET_STAMPS} ${stamp} PARENT_SCOPE)
endfunction()

# The browser's data file is sent compressed as a whole, which does better with the sprites'
# pixels left plain (docs/performance.md).
if(EMSCRIPTEN)
    tapfall_generate(make_sprites.py sprites --stored)
else()
    tapfall_generate(make_sprites.py sprites)
endif()
tapfall_generate(make_sounds.py sounds)
# The list of fonts goes with them, for content folders that have none of their own.
configure_file(${CMAKE_SOURCE_DIR}/content/fonts.json ${TAPFALL_ASSETS_DIR}/fonts.json COPYONLY)
add_custom_target(tapfall_assets ALL DEPENDS ${TAPFALL_ASSET_STAMPS})

# Every program and the tests link `tapfall`: through it they wait for the assets.
add_dependencies(tapfall tapfall_assets)
# app/options.cpp hands the folder to the game for both programs.
target_compile_definitions(tapfall_runner PRIVATE TAPFALL_ASSETS_DIR="${TAPFALL_ASSETS_DIR}")
