# cmake -DSOURCE_DIR=<top of the tree> -P CheckLayers.cmake
#
# The layer rule: calc/ < form/ < {qt/, win32/, web/}. A file in a layer includes only
# from its own layer and those below it, by folder from the top of the tree; a front end
# never includes another. Every #include (quoted or angled) whose path starts with a
# layer's folder is checked, in every source and test file of every layer; a path that
# climbs with ".." is refused too, since it could reach any folder unseen. Includes
# without a folder (system headers, generated .moc files) are not ours to check.
# Prints each wrong include as file:line and fails when there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake: set SOURCE_DIR to the top of the tree")
endif()

set(layers calc form qt win32 web)
set(allowed_calc calc)
set(allowed_form calc form)
set(allowed_qt calc form qt)
set(allowed_win32 calc form win32)
set(allowed_web calc form web)

set(faults 0)
set(checked 0)
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR}
         ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.hpp ${SOURCE_DIR}/${layer}/*.cpp
         ${SOURCE_DIR}/${layer}/*.cc ${SOURCE_DIR}/${layer}/*.inc)
    foreach(file IN LISTS files)
        math(EXPR checked "${checked} + 1")
        file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        # file(STRINGS) gives no line numbers: count them by reading the file whole.
        file(READ ${SOURCE_DIR}/${file} text)
        foreach(line IN LISTS lines)
            if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")
                continue()
            endif()
            set(path ${CMAKE_MATCH_1})
            set(wrong "")
            if(path MATCHES "(^|/)\\.\\.(/|$)")
                set(wrong "climbs out of its folder with \"..\"")
            elseif(path MATCHES "^([^/]+)/")
                set(folder ${CMAKE_MATCH_1})
                if(folder IN_LIST layers AND NOT folder IN_LIST allowed_${layer})
                    list(JOIN allowed_${layer} "/, " from)
                    set(wrong "${layer}/ includes only from ${from}/")
                endif()
            endif()
            if(wrong)
                string(FIND "${text}" "${line}" offset)
                string(SUBSTRING "${text}" 0 ${offset} before)
                string(REGEX MATCHALL "\n" newlines "${before}")
                list(LENGTH newlines number)
                math(EXPR number "${number} + 1")
                message("${file}:${number}: #include \"${path}\": ${wrong}")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "CheckLayers.cmake: no source file found under ${SOURCE_DIR}")
endif()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) break the layer rule (calc/ < form/ < qt/, win32/, web/)")
endif()
message(STATUS "Layer rule kept in ${checked} files")
