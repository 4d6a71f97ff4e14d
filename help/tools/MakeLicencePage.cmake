# Wraps a plain-text licence in a minimal HTML page:
#   cmake -DLICENCE=/usr/share/common-licenses/GPL-3 -DPAGE=help/gpl.html -P help/tools/MakeLicencePage.cmake
# The page is committed (help/gpl.html); run this again only when the licence text changes.
if(NOT LICENCE OR NOT PAGE)
  message(FATAL_ERROR "Give -DLICENCE=<text file> and -DPAGE=<html file>")
endif()
file(READ "${LICENCE}" text)
string(REPLACE "&" "&amp;" text "${text}")
string(REPLACE "<" "&lt;" text "${text}")
string(REPLACE ">" "&gt;" text "${text}")
file(WRITE "${PAGE}"
"<!DOCTYPE html>
<html>
<head>
<meta charset=\"utf-8\">
<title>GNU General Public License</title>
</head>
<body>
<pre>
${text}</pre>
</body>
</html>
")
