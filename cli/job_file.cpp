/*
 * Any well-formed file counts as readable, but the log path is filled only under a "butdata" root.
 */
#include "job_file.h"

#include "xml_read.h"

namespace qorbb::cli {

JobFile readJobFile(const std::string& path) {
  JobFile job;
  XmlDocPtr doc = readXmlFile(path);
  if (!doc) return job;
  job.readable = true;
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (hasName(root, "butdata")) job.logPath = attribute(firstChild(root, "results"), "log");
  return job;
}

}  // namespace qorbb::cli
