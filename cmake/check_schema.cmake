# The schemas in schema/ are those the class registry makes today: tapfall-schema writes them
# afresh into the build folder and each must be the same as the file in the tree.
#   cmake -DSCHEMA_TOOL=… -DSOURCE_DIR=… -DOUT_DIR=… -P check_schema.cmake
execute_process(COMMAND ${SCHEMA_TOOL} ${OUT_DIR} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "tapfall-schema could not write the schemas")
endif()
file(GLOB fresh RELATIVE ${OUT_DIR} ${OUT_DIR}/*.json)
file(GLOB kept RELATIVE ${SOURCE_DIR}/schema ${SOURCE_DIR}/schema/*.json)
if(NOT fresh STREQUAL kept)
    message(FATAL_ERROR "schema/ holds ${kept}, the registry makes ${fresh}: "
        "run `cmake --build --preset dev --target schema` and commit schema/")
endif()
foreach(name ${fresh})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
        ${OUT_DIR}/${name} ${SOURCE_DIR}/schema/${name} RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        message(FATAL_ERROR "schema/${name} is not what the class registry makes today: "
            "run `cmake --build --preset dev --target schema` and commit schema/")
    endif()
endforeach()
