# Makes build/web/dist a page a phone can install and start offline, after each link of the game:
#   - the game's files under names that carry their content's hash (barbershop.HASH.js, .wasm, .data),
#     which may then be kept for a year; the page names the current ones
#   - the icons, painted by barbershop-page-icons (the game's own picture code) from the native build
#   - index.html, the web app manifest and the service worker that keeps this version's files
#   - a Brotli (NAME.br) and a gzip (NAME.gz) copy of each for servers that send them as they are
# cmake -DDIST=... -DSOURCE=src/app/web -DICONS=.../barbershop-page-icons -DGZIP=... [-DBROTLI=...] -P PackPage.cmake
foreach(required DIST SOURCE ICONS GZIP)
  if(NOT ${required})
    message(FATAL_ERROR "PackPage.cmake needs -D${required}=...")
  endif()
endforeach()
if(NOT EXISTS "${ICONS}")
  message(FATAL_ERROR "${ICONS} is missing: the page's icons are painted by the native build's tool "
                      "(cmake --preset default && cmake --build --preset default --target barbershop-page-icons)")
endif()

file(GLOB stale "${DIST}/barbershop.*.*" "${DIST}/*.gz" "${DIST}/*.br")
if(stale)
  file(REMOVE ${stale})
endif()

set(shipped index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
set(version "")
foreach(ext js wasm data)
  file(SHA256 "${DIST}/barbershop.${ext}" hash)
  string(SUBSTRING "${hash}" 0 10 hash)
  string(APPEND version "${hash}")
  set(name "barbershop.${hash}.${ext}")
  file(COPY_FILE "${DIST}/barbershop.${ext}" "${DIST}/${name}")
  file(SIZE "${DIST}/${name}" size)
  string(TOUPPER "${ext}" key)
  set(BARBER_${key} "${name}")
  set(BARBER_${key}_SIZE "${size}")
  list(APPEND shipped "${name}")
endforeach()
string(SHA256 version "${version}")
string(SUBSTRING "${version}" 0 10 BARBER_VERSION)

execute_process(COMMAND "${ICONS}" "${DIST}" RESULT_VARIABLE painted)
if(NOT painted EQUAL 0)
  message(FATAL_ERROR "barbershop-page-icons could not paint the icons into ${DIST}")
endif()

set(BARBER_FILES "")
foreach(name ${shipped})
  string(APPEND BARBER_FILES "\"${name}\", ")
endforeach()
string(REGEX REPLACE ", $" "" BARBER_FILES "${BARBER_FILES}")
configure_file("${SOURCE}/index.html" "${DIST}/index.html" @ONLY)
configure_file("${SOURCE}/sw.js" "${DIST}/sw.js" @ONLY)
configure_file("${SOURCE}/manifest.webmanifest" "${DIST}/manifest.webmanifest" COPYONLY)

foreach(name index.html sw.js manifest.webmanifest ${BARBER_JS} ${BARBER_WASM} ${BARBER_DATA})
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${DIST}/${name}" RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${DIST}/${name}")
  endif()
  if(BROTLI)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${DIST}/${name}" RESULT_VARIABLE squeezed)
    if(NOT squeezed EQUAL 0)
      message(FATAL_ERROR "brotli could not compress ${DIST}/${name}")
    endif()
  endif()
endforeach()
