# Translation catalogues. At build time xgettext collects every translatable text of the program
# into qm5.pot: the texts marked in the code of every library (_(), wxTRANSLATE,
# QM_TRANSLATABLE, wxGetTranslation of a literal) and the description's labels, help texts and
# tool tips, which wxrc -g writes out; msgfmt compiles the German catalogue po/qm5de.po.
# With QM_GERMAN=ON the program speaks German: the catalogue goes into a "de" folder beside it
# (HelpBook.cmake copies it there with the German help book).

option(QM_GERMAN "Build (and install) the program with its German catalogue" OFF)

find_program(XGETTEXT_EXECUTABLE xgettext REQUIRED)
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)

set(QM_PO_DIR ${PROJECT_SOURCE_DIR}/po)
set(QM_POT ${CMAKE_CURRENT_BINARY_DIR}/qm5.pot)
set(QM_XRC_TEXTS ${CMAKE_CURRENT_BINARY_DIR}/qm5_xrc_texts.cpp)
# Every folder whose code ends up in the program; a text shown in a library is translated there.
set(QM_TRANSLATED_SOURCES)
foreach(dir app controls diagram document editor expr platform solver)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
       ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  list(APPEND QM_TRANSLATED_SOURCES ${dir_sources})
endforeach()
list(SORT QM_TRANSLATED_SOURCES)

add_custom_command(
  OUTPUT ${QM_XRC_TEXTS}
  COMMAND ${WXRC_EXECUTABLE} -g -o ${QM_XRC_TEXTS} ../res/qm5.xrc
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/app
  DEPENDS ${QM_RES_DIR}/qm5.xrc
  COMMENT "Collecting the description's texts"
  VERBATIM)
add_custom_command(
  OUTPUT ${QM_POT}
  COMMAND ${XGETTEXT_EXECUTABLE} --from-code=UTF-8 --language=C++ --keyword=_ --keyword=wxTRANSLATE
          --keyword=wxPLURAL:1,2 --keyword=QM_TRANSLATABLE --keyword=wxGetTranslation
          --add-comments=TRANSLATORS: --sort-by-file --package-name=Quarvelmatix -o ${QM_POT}
          ${QM_TRANSLATED_SOURCES} ${QM_XRC_TEXTS}
  DEPENDS ${QM_TRANSLATED_SOURCES} ${QM_XRC_TEXTS}
  COMMENT "Extracting the translatable texts"
  VERBATIM)

set(QM_DE_MO ${CMAKE_CURRENT_BINARY_DIR}/catalogues/de/qm5de.mo)
add_custom_command(
  OUTPUT ${QM_DE_MO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/catalogues/de
  COMMAND ${MSGFMT_EXECUTABLE} --check-format -o ${QM_DE_MO} ${QM_PO_DIR}/qm5de.po
  DEPENDS ${QM_PO_DIR}/qm5de.po
  COMMENT "Compiling the German catalogue"
  VERBATIM)
add_custom_target(qm_catalogues ALL DEPENDS ${QM_POT} ${QM_DE_MO})
add_dependencies(quarvelmatix qm_catalogues)
# Where tests find the compiled German catalogue.
set(QM_DE_CATALOGUE ${QM_DE_MO} PARENT_SCOPE)
set(QM_POT_FILE ${QM_POT} PARENT_SCOPE)

