# Writes the service worker of the site in SITE from its template TEMPLATE: the list of
# the site's files (FILES, names relative to SITE, separated by commas; index.html is
# listed as './', the page's own address) and a version name made from their contents, so
# that any changed file gives a new one; the worker names its cache with it and its scope.
#   cmake -DSITE=<folder> -DTEMPLATE=<sw.js.in> -DFILES=<name,...> -P site.cmake
set(digests "")
set(list "'./'")
string(REPLACE , ";" files "${FILES}")
foreach(file IN LISTS files)
    file(SHA256 "${SITE}/${file}" digest)
    string(APPEND digests "${file} ${digest}\n")
    if(NOT file STREQUAL "index.html")
        string(APPEND list ", '${file}'")
    endif()
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
set(VESSMAR_CACHE "vessmar-${version}")
set(VESSMAR_FILES "${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
