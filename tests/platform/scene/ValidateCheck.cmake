# Runs `barbershop --validate` and checks what it says.
#   BARBERSHOP     the executable
#   FILES          scene files, separated by '|' (none: no argument at all)
#   EXPECT_EXIT    the exit code it must give
#   EXPECT_ERROR   text that its error stream must hold, or
#   EXPECT_ERROR_OF + MANIFEST  take that text from the manifest line of this scene
#   EXPECT_OUTPUT  text that its output must hold; without it, no "OK" line may appear
string(REPLACE "|" ";" files "${FILES}")
execute_process(COMMAND ${BARBERSHOP} --validate ${files}
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(DEFINED EXPECT_ERROR_OF)
  file(STRINGS ${MANIFEST} lines)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${EXPECT_ERROR_OF} " at)
    if(at EQUAL 0)
      string(LENGTH "${EXPECT_ERROR_OF} " skip)
      string(SUBSTRING "${line}" ${skip} -1 EXPECT_ERROR)
    endif()
  endforeach()
  if(NOT DEFINED EXPECT_ERROR)
    message(FATAL_ERROR "no expected error for ${EXPECT_ERROR_OF} in ${MANIFEST}")
  endif()
endif()

if(NOT exit_code STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${exit_code}, expected ${EXPECT_EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_ERROR)
  string(FIND "${err}" "${EXPECT_ERROR}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks '${EXPECT_ERROR}':\n${err}")
  endif()
endif()
if(DEFINED EXPECT_OUTPUT)
  string(FIND "${out}" "${EXPECT_OUTPUT}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stdout lacks '${EXPECT_OUTPUT}':\n${out}")
  endif()
elseif(out MATCHES "OK ")
  message(FATAL_ERROR "a broken scene was reported OK:\n${out}")
endif()
