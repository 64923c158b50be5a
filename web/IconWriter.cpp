// gridfall-icons DIR: writes the app icons of the web page (icon-192.png, icon-512.png) into DIR.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <iostream>
#include <string>

#include "art/AppIcon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gridfall-icons DIR\n";
    return 2;
  }
  for (int size : {192, 512}) {
    const gridfall::SpritePtr icon = gridfall::art::AppIcon::Paint(size);
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (!stbi_write_png(path.c_str(), icon->width, icon->height, 4, icon->rgba.data(), icon->width * 4)) {
      std::cerr << "gridfall-icons: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
