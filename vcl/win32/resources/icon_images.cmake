# Which pictures a program's Windows icon is made of, for the program's own
# icon resource (program_resources.cmake) and for any .ico made of the same
# icon (the installer's): one list, so that they cannot drift apart.
#
# Windows draws an icon from the image of the size it needs when there is
# one, and otherwise scales the nearest larger one, which blurs the thin
# lines of a small icon. So the icon holds the sizes Windows shows at the
# designed density: 16 (title bars, lists, the notification area), 24 (the
# task bar's small buttons, the Start menu's lists), 32 (the task bar,
# Alt+Tab), 48 (Explorer's medium icons) and 256 (Explorer's large views,
# scaled down for every size in between). Each image is a PNG file as it
# is, which Windows reads in an icon at every size since Vista (the
# program runs on Windows 10 and later).
#
# The picture given is the 256-pixel one; each smaller size is the picture
# drawn for that size beside it, <name>-<size>.png (window/icons/ holds
# them all, drawn by draw_icon.py).

# vcl_win32_icon_images(<picture.png> <variable>)
#
# Sets <variable> to the icon's pictures, largest first: <picture.png>
# itself, then <name>-48.png ... <name>-16.png beside it. Each of them must
# exist; the sizes in them are checked where they are read.
function(vcl_win32_icon_images picture variable)
  get_filename_component(folder "${picture}" DIRECTORY)
  get_filename_component(name "${picture}" NAME_WE)
  set(images "${picture}")
  foreach(size 48 32 24 16)
    set(image "${folder}/${name}-${size}.png")
    if(NOT EXISTS "${image}")
      message(FATAL_ERROR "${image}: the icon's picture drawn for ${size} pixels is missing "
                          "(Windows would shrink ${picture} instead)")
    endif()
    list(APPEND images "${image}")
  endforeach()
  set(${variable} ${images} PARENT_SCOPE)
endfunction()
