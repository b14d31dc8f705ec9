# Writes the notices a download owes, from the list of components that are not ours
# (notices.list): each component the download carries with its version (read from its
# Debian package on this machine), licence and copyright holders, then the licences'
# full texts as this machine has them.
#   cmake -DLIST=<notices.list> -DDOWNLOAD=<windows|installer|web|deb> -DOUT=<file>
#         -P notices.cmake
# windows: a Windows zip; installer: a Windows installer (the zip's components and the
# installer's own); web: the site; deb: the Debian package's copyright file, in Debian's
# machine-readable format (licences Debian ships in /usr/share/common-licenses are
# named there, not copied).
cmake_minimum_required(VERSION 3.25)
if(NOT DOWNLOAD MATCHES "^(windows|installer|web|deb)$")
    message(FATAL_ERROR "notices: DOWNLOAD=${DOWNLOAD}, not windows, installer, web or deb")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/noticelist.cmake)
# The list's lines that apply, as "name|package|licence|holders|source" entries.
noticeComponents("${LIST}" ${DOWNLOAD} components)

if(DOWNLOAD STREQUAL "deb")
    set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vessmar
Upstream-Contact: Vemtra <vessmar@vemtra.se>

Files: *
Copyright: 2022 Vemtra
License: proprietary
")
    set(licences "")
    foreach(entry IN LISTS components)
        string(REPLACE "|" ";" fields "${entry}")
        list(GET fields 0 name)
        list(GET fields 1 package)
        list(GET fields 2 licence)
        list(GET fields 3 holders)
        debianVersion(${package} version)
        string(REPLACE "<br> " "\n " holders "${holders}")
        string(APPEND text "
Files: usr/bin/vessmar
Copyright: 2022 Vemtra
 ${holders}
License: ${licence}, and proprietary
Comment: The program links ${name}:
 version ${version}, from Debian's package ${package}; its complete
 copyright file is /usr/share/doc/${package}/copyright.
")
        string(REGEX REPLACE " (or|and|with) " ";" names "${licence}")
        list(APPEND licences ${names})
    endforeach()
    list(REMOVE_DUPLICATES licences)
    string(APPEND text "
License: proprietary
 Copyright 2022 Vemtra. All rights reserved.
")
    foreach(licence IN LISTS licences)
        if(NOT EXISTS "/usr/share/common-licenses/${licence}")
            message(FATAL_ERROR "notices: ${licence} is not in /usr/share/common-licenses")
        endif()
        string(APPEND text "
License: ${licence}
 On Debian systems, the complete text of this licence can be found in
 /usr/share/common-licenses/${licence}.
")
    endforeach()
    file(WRITE "${OUT}" "${text}")
    return()
endif()

set(text "Notices

vessmar contains the following components that are not its own. Each is named with its
version, licence and copyright holders; the licences' full texts and the components'
copyright notices follow, as the Debian packages the components were built from state them.
")
set(index 0)
set(texts "")
foreach(entry IN LISTS components)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 package)
    list(GET fields 2 licence)
    list(GET fields 3 holders)
    list(GET fields 4 source)
    debianVersion(${package} version)
    string(REPLACE "<br>" ";" holders "${holders}")
    math(EXPR index "${index} + 1")
    string(APPEND text "
${index}. ${name}
   Version: ${version} (Debian package ${package})
   Licence: ${licence}
   Copyright: ${holders}
   Full terms: below, under \"${package}\"
")
    if(NOT source IN_LIST texts)
        list(APPEND texts "${source}")
        set(package_${index} ${package})
        set(source_${index} "${source}")
    endif()
endforeach()
set(index 0)
foreach(entry IN LISTS components)
    math(EXPR index "${index} + 1")
    if(NOT DEFINED source_${index})
        continue()
    endif()
    if(NOT EXISTS "${source_${index}}")
        message(FATAL_ERROR "notices: ${source_${index}} is missing")
    endif()
    file(READ "${source_${index}}" terms)
    string(APPEND text "

======================================================================================
${package_${index}}: ${source_${index}}
======================================================================================

${terms}")
endforeach()
file(WRITE "${OUT}" "${text}")
