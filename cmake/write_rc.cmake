# Writes the resource script of a Windows module from its resource list.
#   cmake -DLIST=<list> -DOUT=<rc> -DNAME=<deliverable> -DVERSION=<x.y.z> -P write_rc.cmake
cmake_policy(VERSION 3.25)
file(STRINGS ${LIST} lines)
string(REPLACE "." "," version_commas "${VERSION}.0")
set(rc "// Resources of ${NAME}, generated from its resource list.\n")
foreach(line IN LISTS lines)
  separate_arguments(fields UNIX_COMMAND "${line}")
  list(GET fields 0 kind)
  list(GET fields 1 id)
  list(GET fields 2 path)
  string(APPEND rc "${id} ${kind} \"${path}\"\n")
endforeach()
string(APPEND rc "
1 VERSIONINFO
FILEVERSION ${version_commas}
PRODUCTVERSION ${version_commas}
FILEFLAGSMASK 0x3F
FILEFLAGS 0
FILEOS 0x40004
FILETYPE 0x2
FILESUBTYPE 0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904B0\"
    BEGIN
      VALUE \"CompanyName\", \"Twin Panel Gauges\"
      VALUE \"FileDescription\", \"${NAME} gauge module\"
      VALUE \"FileVersion\", \"${VERSION}.0\"
      VALUE \"InternalName\", \"${NAME}\"
      VALUE \"OriginalFilename\", \"${NAME}.gau\"
      VALUE \"ProductName\", \"Twin Panel Gauges\"
      VALUE \"ProductVersion\", \"${VERSION}.0\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")
file(CONFIGURE OUTPUT ${OUT} CONTENT "${rc}" @ONLY)
