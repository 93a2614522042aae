#pragma once
// The resource root the generator writes into.
#include <string>
#include <utility>

class OutputDir {
 public:
  explicit OutputDir(std::string root) : root_(std::move(root)) {}
  // Writes name (a relative path such as "sound/ogg/se_001.ogg"), creating its folders.
  void write(const std::string& name, const std::string& bytes) const;

 private:
  std::string root_;
};
