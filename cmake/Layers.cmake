# The include root of a layer: a folder in the build tree that holds a link to the layer's own
# source folder and to nothing else. A target sees a folder only through its own root and the
# roots of the targets it links, so "#include "engine/Application.h"" resolves for the engine and
# whatever links it, and an include that reaches up a layer fails to compile. The source tree's
# root is on no include path.
#
#   brisk_include_root(<target> <folder>...)
#
# Each <folder> is a path under the source root ("engine", "app/core") and keeps that path inside
# the root, so includes keep their form. The root is PUBLIC: it travels to the targets that link
# <target>.
function(brisk_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
