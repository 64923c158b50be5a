// The platform alone: a GLFW window with an OpenGL ES 2 context, one clear, one swap, one line out.
// The start-up benchmark times it beside the game, so that the game's share of its start is plain.
#define GLFW_INCLUDE_ES2
#include <GLFW/glfw3.h>

#include <cstdio>

int main() {
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  GLFWwindow* window = glfwCreateWindow(540, 960, "bare", nullptr, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(540, 960, "bare", nullptr, nullptr);
  }
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  glClearColor(0.1f, 0.2f, 0.3f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glfwSwapBuffers(window);
  glFinish();
  std::puts("{\"frame\":1}");
  std::fflush(stdout);
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
