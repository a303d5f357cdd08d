# cmake -DROOT=<source folder> -P CheckLayers.cmake
#
# Keeps the layers apart: store <- ui <- subsystems <- shell. A folder may include and link only
# the folders below it and itself; no subsystem includes or links another. Nor may a folder look up
# a control by an object name it does not give itself (findChild("sPanel4") on another folder's
# page): such a lookup breaks silently when the other folder renames it. Fails with one line per
# offending #include, link or lookup, naming the file.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
    message(FATAL_ERROR "ROOT is not set")
endif()

set(subsystems categories bookkeeping accounts loans planning admin exchange recurring tools)
set(layers toolsapi trust store ui ${subsystems} shell updater)

# What each folder may include or link besides itself. toolsapi is the tools module's contract: Qt
# only, so that a module compiles against it alone.
set(allowed_toolsapi)
set(allowed_trust)
set(allowed_store trust)
set(allowed_ui store trust)
foreach(s IN LISTS subsystems)
    set(allowed_${s} ui store trust)
endforeach()
# The tools module reaches the book only through the contract, and links Qt alone (plus the code of
# money.cpp, compiled in).
set(allowed_tools toolsapi store)
set(allowed_shell toolsapi ui store trust publisherkey ${subsystems})
set(allowed_updater trust publisherkey)

set(problems)

foreach(layer IN LISTS layers)
    # includes
    file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    foreach(file IN LISTS sources)
        file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
            string(REGEX REPLACE "/.*$" "" top "${path}")
            if(top STREQUAL path OR top STREQUAL layer OR NOT top IN_LIST layers)
                continue() # a file beside it, or not one of our folders
            endif()
            if(top IN_LIST allowed_${layer} OR path IN_LIST allowed_${layer})
                continue()
            endif()
            list(APPEND problems "${file}: includes \"${path}\" (${layer} may not use ${top})")
        endforeach()
    endforeach()

    # lookups by name: findChild<...>("name") where no other line of the folder spells "name". Qt's
    # own inner names (qt_..., edit-...) are known to every folder.
    set(folder_text)
    foreach(file IN LISTS sources)
        file(READ ${ROOT}/${file} text)
        string(APPEND folder_text "${text}")
    endforeach()
    string(REGEX REPLACE "findChildr?e?n?<[^>]*>\\([^)]*\\)" "" folder_text "${folder_text}")
    foreach(file IN LISTS sources)
        file(READ ${ROOT}/${file} text)
        string(REGEX MATCHALL "findChildr?e?n?<[^>]*>\\([ \t\n]*(QStringLiteral\\(|QLatin1String\\(|QString::fromLatin1\\(|u?)\"[^\"]+\"" lookups "${text}")
        foreach(lookup IN LISTS lookups)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\"$" "\\1" name "${lookup}")
            if(name MATCHES "^(qt_|edit-)")
                continue()
            endif()
            string(FIND "${folder_text}" "\"${name}\"" at)
            if(at EQUAL -1)
                list(APPEND problems "${file}: looks up \"${name}\" by name, which ${layer} does not give any control")
            endif()
        endforeach()
    endforeach()

    # links: every name in the folder's target_link_libraries that is one of our folders
    file(GLOB_RECURSE lists RELATIVE ${ROOT} ${ROOT}/${layer}/CMakeLists.txt)
    foreach(file IN LISTS lists)
        file(READ ${ROOT}/${file} text)
        string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" calls "${text}")
        foreach(call IN LISTS calls)
            string(REGEX REPLACE "^target_link_libraries\\([ \t\n]*[^ \t\n]+" "" names "${call}")
            string(REGEX REPLACE "[ \t\n)]+" ";" names "${names}")
            foreach(name IN LISTS names)
                if(name IN_LIST layers AND NOT name STREQUAL layer AND NOT name IN_LIST allowed_${layer})
                    list(APPEND problems "${file}: links ${name} (${layer} may not use ${name})")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "Layering broken:\n${text}")
endif()
message(STATUS "Layers kept: ${layers}")
