# cmake -DTOOL=update-sign -DKEY=DIR/dev -DHEADER=FILE -P DevKey.cmake
# Makes the developer build's throwaway key pair once and writes the header that compiles its
# public key in. The secret key never leaves the build folder.
if(NOT EXISTS "${KEY}.key" OR NOT EXISTS "${KEY}.pub")
    file(REMOVE "${KEY}.key" "${KEY}.pub")
    get_filename_component(dir "${KEY}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    execute_process(COMMAND "${TOOL}" keygen "${KEY}" RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "update-sign keygen failed (${rc})")
    endif()
endif()
file(READ "${KEY}.pub" pub)
string(STRIP "${pub}" pub)
file(WRITE "${HEADER}" "#define LILI_PUBLISHER_KEY \"${pub}\"\n")
