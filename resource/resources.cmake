# The program's built-in resources, compiled into the object library pressvane_resources:
#   :/resource/style.qss                    the application style sheet
#   :/resource/<image>                      images rendered from the SVG sources in images/
#   :/translations/language/Translation_<code>.qm   the program's catalogues, built from the .ts files
#   :/translations/language/qt_<code>.qm    Qt's own catalogues and the files they load
# Forms, style sheets and the language switcher name these paths literally.

find_package(Qt5 5.15 REQUIRED COMPONENTS Svg)

set(_resource_out ${CMAKE_CURRENT_BINARY_DIR}/resource)
file(MAKE_DIRECTORY ${_resource_out}/images ${_resource_out}/translations)

# --- Images ---------------------------------------------------------------------------------
# A small tool, built first, renders each SVG source at the pixel size given here. The optional
# colour pairs make the pressed and disabled forms from the same drawing.
add_executable(pressvane_svg2png ${CMAKE_CURRENT_LIST_DIR}/tools/svg2png.cpp)
target_link_libraries(pressvane_svg2png PRIVATE Qt5::Gui Qt5::Svg pressvane_common)

set(_pressed_pdf "#3993F2=#2473EE #9CC6F7=#6FA8F0 #C9E4FF=#A9CFF7")
# resource name | SVG source | width | height | colour replacements
set(PRESSVANE_IMAGES
    "PDF-3x.png|pdf-file.svg|96|120|"
    "Pressed-PDF-3x.png|pdf-file.svg|96|120|${_pressed_pdf}"
    "PDFLock-3x.png|pdf-file-locked.svg|96|120|"
    "Pressed-PDFLock-3x.png|pdf-file-locked.svg|96|120|${_pressed_pdf}"
    "lock.png|lock.svg|48|48|"
    "lock-pressed.png|lock.svg|48|48|#3993F2=#2867A9"
    "pic_ocr_editSeting-3x.png|settings.svg|72|72|"
    "pic_ocr_editSeting-pressed.png|settings.svg|72|72|#3993F2=#2473EE"
    "finished-3x.png|finished.svg|72|72|"
    "finished-pressed.png|finished.svg|72|72|#3993F2=#2473EE"
    "pic_failed-3x.png|failed.svg|72|72|"
    "processing.png|spinner.svg|72|72|"
    "pic_add.png|add-files.svg|68|68|"
    "pic_add_clicked.png|add-files.svg|68|68|#3993F2=#2867A9"
    "pic_delete.png|delete.svg|68|68|"
    "pic_delete_clicked.png|delete.svg|68|68|#3993F2=#2867A9"
    "pic_clear.png|clear.svg|68|68|"
    "pic_clear_clicked.png|clear.svg|68|68|#3993F2=#2867A9"
    "addicon.png|empty-page.svg|128|100|"
    "OutPutFolder.png|output-folder.svg|48|40|"
    "OutPutFolder_clicked.png|output-folder.svg|48|40|#3993F2=#2473EE"
    "OutPutFolder_disabled.png|output-folder.svg|48|40|#3993F2=#B5B5B5"
    "exportfolder.png|folder-field.svg|32|32|"
    "chkImage.png|checkbox-checked.svg|40|40|"
    "unchkImage.png|checkbox-unchecked.svg|40|40|"
    "logo.ico|logo.svg|256|256|"
)

set(PRESSVANE_QRC_IMAGES "")
foreach(_entry IN LISTS PRESSVANE_IMAGES)
    string(REPLACE "|" ";" _fields "${_entry}")
    list(GET _fields 0 _name)
    list(GET _fields 1 _source)
    list(GET _fields 2 _width)
    list(GET _fields 3 _height)
    list(LENGTH _fields _count)
    set(_colours "")
    if(_count GREATER 4)
        list(GET _fields 4 _colours)
        string(REPLACE " " ";" _colours "${_colours}")
    endif()
    set(_output ${_resource_out}/images/${_name})
    set(_svg ${CMAKE_CURRENT_LIST_DIR}/images/${_source})
    add_custom_command(
        OUTPUT ${_output}
        COMMAND pressvane_svg2png ${_svg} ${_output} ${_width} ${_height} ${_colours}
        DEPENDS pressvane_svg2png ${_svg}
        COMMENT "Rendering ${_name}"
        VERBATIM)
    string(APPEND PRESSVANE_QRC_IMAGES "    <file alias=\"${_name}\">${_output}</file>\n")
endforeach()

# --- The program's catalogues ------------------------------------------------------------------
set(PRESSVANE_LANGUAGE_CODES fr pt it de es ja)
set(_ts_files "")
foreach(_code IN LISTS PRESSVANE_LANGUAGE_CODES)
    list(APPEND _ts_files ${PROJECT_SOURCE_DIR}/translations/language/Translation_${_code}.ts)
endforeach()
set_source_files_properties(${_ts_files} PROPERTIES OUTPUT_LOCATION ${_resource_out}/translations)
qt5_add_translation(PRESSVANE_QM_FILES ${_ts_files})

set(PRESSVANE_QRC_CATALOGUES "")
foreach(_qm IN LISTS PRESSVANE_QM_FILES)
    get_filename_component(_qm_name ${_qm} NAME)
    string(APPEND PRESSVANE_QRC_CATALOGUES "    <file alias=\"${_qm_name}\">${_qm}</file>\n")
endforeach()

# --- Qt's own catalogues (Debian package qttranslations5-l10n) ----------------------------------
# qt_<code>.qm only names the catalogues that hold the texts (qtbase_<code>.qm and others) and
# loads them from its own folder; a catalogue whose dependencies are missing does not load at
# all. So each one is carried together with every file it names. Portuguese is Brazilian.
get_target_property(_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${_qmake} -query QT_INSTALL_TRANSLATIONS
                OUTPUT_VARIABLE _qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
set(PRESSVANE_QT_TRANSLATIONS_DIR "${_qt_translations}" CACHE PATH "Folder of Qt's own .qm catalogues")

function(_pressvane_utf16_hex text out)
    set(_hex "")
    string(LENGTH "${text}" _length)
    math(EXPR _last "${_length} - 1")
    foreach(_i RANGE ${_last})
        string(SUBSTRING "${text}" ${_i} 1 _char)
        string(HEX "${_char}" _char_hex)
        string(APPEND _hex "00${_char_hex}")
    endforeach()
    set(${out} "${_hex}" PARENT_SCOPE)
endfunction()

foreach(_code IN LISTS PRESSVANE_LANGUAGE_CODES)
    set(_qt_code ${_code})
    if(_code STREQUAL "pt")
        set(_qt_code pt_BR)
    endif()
    set(_meta ${PRESSVANE_QT_TRANSLATIONS_DIR}/qt_${_qt_code}.qm)
    if(NOT EXISTS ${_meta})
        message(FATAL_ERROR "Qt's catalogue ${_meta} is missing (Debian package qttranslations5-l10n)")
    endif()
    string(APPEND PRESSVANE_QRC_CATALOGUES "    <file alias=\"qt_${_code}.qm\">${_meta}</file>\n")

    # The names of the files it loads are stored in it as UTF-16 text.
    file(READ ${_meta} _meta_hex HEX)
    file(GLOB _candidates ${PRESSVANE_QT_TRANSLATIONS_DIR}/qt*_${_qt_code}.qm)
    foreach(_candidate IN LISTS _candidates)
        get_filename_component(_base ${_candidate} NAME_WE)
        if(_base STREQUAL "qt_${_qt_code}")
            continue()
        endif()
        _pressvane_utf16_hex("${_base}" _base_hex)
        string(TOLOWER "${_base_hex}" _base_hex)
        string(FIND "${_meta_hex}" "${_base_hex}" _found)
        if(_found GREATER -1)
            string(APPEND PRESSVANE_QRC_CATALOGUES "    <file alias=\"${_base}.qm\">${_candidate}</file>\n")
        endif()
    endforeach()
endforeach()

# --- The resource file ---------------------------------------------------------------------------
set(PRESSVANE_STYLE_SHEET ${CMAKE_CURRENT_LIST_DIR}/style.qss)
configure_file(${CMAKE_CURRENT_LIST_DIR}/resources.qrc.in ${_resource_out}/resources.qrc @ONLY)
qt5_add_resources(PRESSVANE_RESOURCE_SOURCES ${_resource_out}/resources.qrc)

# The compiled resources register themselves from a static initialiser, before main runs. An
# object library keeps the linker from dropping that unreferenced object.
add_library(pressvane_resources OBJECT ${PRESSVANE_RESOURCE_SOURCES})
target_link_libraries(pressvane_resources PRIVATE Qt5::Core)
