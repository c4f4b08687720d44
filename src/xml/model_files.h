// The files of one reading or writing of a model, as its readers and writers
// see them: where a path of the model lies, which files have been read, and
// the one way an output is saved.
#pragma once

#include <string>

#include "xml/document.h"

namespace qorbb {

class ModelFiles {
 public:
  // The file to open for a path as the model writes it: the path itself, or
  // the path taken from the base folder of the model.
  virtual std::string located(const std::string& path) const = 0;
  // Enters a file that has been read (by the name it was opened under): no
  // output may be saved over it.
  virtual void entered(const std::string& openedPath) = 0;
  // Saves the document at path (as the model writes it) unless that names
  // a file that has been read. False when refused or when the save failed.
  [[nodiscard]] virtual bool save(const CXmlDoc& doc, const std::string& path) = 0;

 protected:
  ModelFiles() = default;
  ModelFiles(const ModelFiles&) = default;
  ModelFiles& operator=(const ModelFiles&) = default;
  ~ModelFiles() = default;
};

}  // namespace qorbb
