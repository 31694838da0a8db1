# Writes the page's service worker from its source: the list of the page's files, and a stamp of
# their content that changes with any of them, so a new build installs a new service worker.
#   cmake -DSOURCE=<service_worker.js> -DFOLDER=<the page's folder> -DFILES=<a,b,...> -P page_stamp.cmake
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(quoted "")
foreach(file IN LISTS files)
  file(SHA256 "${FOLDER}/${file}" hash)
  string(APPEND hashes "${hash}")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 stamp "${hashes}")
string(SUBSTRING "${stamp}" 0 16 GLOAM_PAGE_STAMP)
list(JOIN quoted ", " GLOAM_PAGE_FILES)
configure_file("${SOURCE}" "${FOLDER}/service_worker.js" @ONLY)
