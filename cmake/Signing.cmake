# Which key the program and the updater trust for code, and signing the tools module of a build.
#
# LILI_DEV_SIGNING ON (the default for a developer build): the first build makes a throwaway key
# pair in build/devkey/, compiles its public key into the program and the updater of that build,
# and lili_sign_module() signs modules with it after they are linked. Turn it OFF for release
# packaging: the program then trusts LILI_PUBLISHER_KEY, the maker's key, and modules are signed
# by the maker offline with `update-sign sign --detached`.
option(LILI_DEV_SIGNING "Trust a throwaway key made in the build folder and sign the build's modules with it" ON)
set(LILI_PUBLISHER_KEY "huxIXbLi1Oaj2Jkcj0u+LePiz7STD3o5LIynauYbm0c="
    CACHE STRING "The maker's Ed25519 public key (base64) trusted by a release build")
set(LILI_DEV_KEY_DIR ${CMAKE_BINARY_DIR}/devkey)
set(LILI_DEV_KEY ${LILI_DEV_KEY_DIR}/dev)

# lili_sign_module(target [NAME name])
# Writes <module>.sig beside the linked module, signed with the developer key under `name`
# (default: the module's file name, e.g. other.dll) and the project's version. Does nothing in a
# release build.
function(lili_sign_module target)
    cmake_parse_arguments(S "" "NAME" "" ${ARGN})
    if(NOT LILI_DEV_SIGNING)
        return()
    endif()
    if(S_NAME)
        set(name "${S_NAME}")
    else()
        set(name "$<TARGET_FILE_NAME:${target}>")
    endif()
    add_dependencies(${target} update-sign publisherkey)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND $<TARGET_FILE:update-sign> sign --detached --name "${name}" --version ${PROJECT_VERSION}
                ${LILI_DEV_KEY}.key $<TARGET_FILE:${target}>
        COMMENT "Signing ${target} with the developer key"
        VERBATIM)
endfunction()
