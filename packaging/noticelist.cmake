# Reading notices.list, for the script that writes a download's notices and the test
# that checks them.

# The components of notices.list that the download DOWNLOAD (windows, installer, web or
# deb) carries, in the list's order, as "name|package|licence|holders|source" entries; a
# holder list's "; " is kept as "<br>", since it would split a CMake list. An installer
# carries the Windows zip's components and its own. Fails on a line without six fields.
# Example: noticeComponents(notices.list deb components) gives the Qt line's entry.
function(noticeComponents list download result)
    if(download STREQUAL "installer")
        set(kinds windows installer)
    else()
        set(kinds ${download})
    endif()
    file(STRINGS "${list}" lines ENCODING UTF-8)
    set(components "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        endif()
        string(REPLACE ";" "<br>" line "${line}")
        string(REPLACE " | " ";" fields "${line}")
        list(LENGTH fields count)
        if(NOT count EQUAL 6)
            message(FATAL_ERROR "notices.list: not six fields: ${line}")
        endif()
        list(GET fields 4 where)
        if(where IN_LIST kinds)
            list(REMOVE_AT fields 4)
            string(JOIN "|" entry ${fields})
            list(APPEND components "${entry}")
        endif()
    endforeach()
    set(${result} "${components}" PARENT_SCOPE)
endfunction()

# The version of the Debian package `package` installed on this machine. Fails when it
# is not installed: its notices could not be written or checked.
function(debianVersion package result)
    execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
        OUTPUT_VARIABLE version RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR version STREQUAL "")
        message(FATAL_ERROR "notices: ${package} is not installed")
    endif()
    set(${result} "${version}" PARENT_SCOPE)
endfunction()
