# The project's version lives in project(VERSION) alone; the Debian
# changelog and the AppStream metainfo must name it too, as files of their
# own that their tools read. dbb_version_disagreement(VERSION CHANGELOG
# METAINFO OUT) sets OUT to what disagrees, or to "" when both name VERSION
# as their newest: the changelog's first entry, without its epoch or Debian
# revision, and the metainfo's first release (AppStream lists the newest
# first).
#
# As a script, it prints what disagrees on standard output and fails:
#   cmake -DVERSION=0.1 -DCHANGELOG=debian/changelog -DMETAINFO=x.metainfo.xml -P VersionAgreement.cmake
function(dbb_version_disagreement version changelog metainfo out)
  set(problems)
  file(STRINGS "${changelog}" entry LIMIT_COUNT 1)
  if(entry MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
    string(REGEX REPLACE "^[0-9]+:" "" upstream "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
    if(NOT upstream STREQUAL version)
      string(CONCAT problem "${changelog}: its newest entry is version ${upstream}, "
             "the project's is ${version}: add an entry for ${version} (dch -v ${version})")
      list(APPEND problems "${problem}")
    endif()
  else()
    list(APPEND problems "${changelog}: its first line names no version")
  endif()
  file(READ "${metainfo}" releases)
  if(releases MATCHES "<release[ \t\r\n][^>]*version=\"([^\"]*)\"")
    if(NOT CMAKE_MATCH_1 STREQUAL version)
      string(CONCAT problem "${metainfo}: its newest release is version ${CMAKE_MATCH_1}, the "
             "project's is ${version}: add <release version=\"${version}\" date=\"...\"> "
             "first in <releases>")
      list(APPEND problems "${problem}")
    endif()
  else()
    list(APPEND problems "${metainfo}: it names no release")
  endif()
  list(JOIN problems "\n" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  dbb_version_disagreement("${VERSION}" "${CHANGELOG}" "${METAINFO}" disagreement)
  if(disagreement)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${disagreement}")
    message(FATAL_ERROR "The versions disagree.")
  endif()
endif()
