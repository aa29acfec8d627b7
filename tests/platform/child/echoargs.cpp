// A child for the interpreter's tests: writes its arguments to the file named by ECHOARGS_OUT,
// each followed by a zero byte, after their count. It then ends with the status ECHOARGS_STATUS
// names, or dies of the signal ECHOARGS_SIGNAL names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("ECHOARGS_OUT");
  if (!out) return 2;
  std::FILE* f = std::fopen(out, "wb");
  if (!f) return 2;
  std::string text = std::to_string(argc - 1) + '\0';
  for (int i = 1; i < argc; ++i) text += std::string(argv[i]) + '\0';
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  if (const char* sig = std::getenv("ECHOARGS_SIGNAL")) {
    std::signal(std::atoi(sig), SIG_DFL);
    std::raise(std::atoi(sig));
  }
  const char* status = std::getenv("ECHOARGS_STATUS");
  return status ? std::atoi(status) : 0;
}
