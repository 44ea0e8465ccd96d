# Each script header, preprocessed alone, must not reach a header of the lists below: a script
# includes what it uses, and the engine's face does not bring libraries into every script's
# compile. Run by ctest (the test "script_headers"):
#
#     cmake -DCOMPILER=c++ -DSOURCE_DIR=... -DINCLUDES=dir|dir -P check_script_headers.cmake

# The physics libraries' headers, which only a script that uses physics (one whose header or
# source includes engine/physics2d.h or engine/physics3d.h) may reach.
set(PHYSICS_LIBRARY_HEADERS "/box2d/" "/bullet/")
# Headers no script header may reach: the JSON libraries stay in the engine's sources.
set(FORBIDDEN_HEADERS "/nlohmann/" "/simdjson")

set(SCRIPT_FOLDERS coins signin sandbox arcade flow panels movers)
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(include_flags)
foreach(dir IN LISTS include_dirs)
    list(APPEND include_flags "-I${dir}")
endforeach()

set(failures "")
foreach(folder IN LISTS SCRIPT_FOLDERS)
    file(GLOB headers "${SOURCE_DIR}/${folder}/*.h")
    foreach(header IN LISTS headers)
        execute_process(
            COMMAND "${COMPILER}" -std=c++20 -x c++ -M ${include_flags} "${header}"
            OUTPUT_VARIABLE reached ERROR_VARIABLE errors RESULT_VARIABLE status)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${header}")
        if(NOT status EQUAL 0)
            string(APPEND failures "${name} does not preprocess alone:\n${errors}\n")
            continue()
        endif()
        string(REGEX REPLACE "\\.h$" ".cpp" source "${header}")
        file(READ "${header}" text)
        if(EXISTS "${source}")
            file(READ "${source}" source_text)
            string(APPEND text "${source_text}")
        endif()
        set(forbidden ${FORBIDDEN_HEADERS})
        if(NOT text MATCHES "#include \"engine/physics(2d|3d)\\.h\"")
            list(APPEND forbidden ${PHYSICS_LIBRARY_HEADERS})
        endif()
        foreach(pattern IN LISTS forbidden)
            string(FIND "${reached}" "${pattern}" at)
            if(NOT at EQUAL -1)
                string(APPEND failures "${name} reaches a header under ${pattern}\n")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
