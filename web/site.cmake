# Writes the service worker of the site in SITE from its template TEMPLATE: the list of
# the site's files (FILES, names relative to SITE, separated by commas; index.html is
# listed as './', the page's own address), each with the Subresource Integrity digest of
# its contents ("sha384-" and the SHA-384 in base64), and a version name made from those
# digests, so that any changed file gives a new one; the worker names its cache with it and
# its scope, and fetches each file with its digest, so that it caches exactly these files.
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -DFILES=<name,...> -P site.cmake

# The bytes written as the hexadecimal digits HEX (a multiple of 6: whole groups of three
# bytes, as a SHA-384's 96) in base64, into OUT.
function(hexToBase64 hex out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" length)
    math(EXPR rest "${length} % 6")
    if(NOT rest EQUAL 0)
        message(FATAL_ERROR "hexToBase64: ${length} digits are not whole groups of three bytes")
    endif()
    set(text "")
    set(at 0)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 6 group)
        math(EXPR bits "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${bits} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 character)
            string(APPEND text "${character}")
        endforeach()
        math(EXPR at "${at} + 6")
    endwhile()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(digests "")
set(list "")
string(REPLACE , ";" files "${FILES}")
foreach(file IN LISTS files)
    file(SHA384 "${SITE}/${file}" digest)
    hexToBase64(${digest} integrity)
    string(APPEND digests "${file} ${digest}\n")
    if(file STREQUAL "index.html")
        set(address "./")
    else()
        set(address "${file}")
    endif()
    string(APPEND list "    ['${address}', 'sha384-${integrity}'],\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
set(VESSMAR_CACHE "vessmar-${version}")
# The list opens on a line of its own (the template writes "[@VESSMAR_FILES@]" on one line).
set(VESSMAR_FILES "\n${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
