#pragma once
// The persisted record of requests sent and not yet finally answered, under the
// settings key "api_queue": a JSON object of tid -> {"apiName", "data", "tid"}.
// Requests that ran out of re-sends keep their record, so the object keeps only
// the newest MAX_RECORDS records. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "api/TableRows.h"

class ApiQueue {
 public:
  static constexpr const char* QUEUE_KEY = "api_queue";
  static constexpr std::size_t MAX_RECORDS = 32;

  static void saveApiQueue(const std::string& tid, const std::map<std::string, std::string>& record);
  // Removes one record from "api_queue"; without a tid, empties it.
  static void eraseUserDefault(const std::string& tid);
  static void eraseUserDefault();
  // Removes the records of a tid from the loaded queue.
  static void eraseApiQueue(const std::string& tid);
  // Puts the records of "api_queue" in front of the loaded queue, one element per record.
  static void loadApiQueue();
  static bool getApiStatus(const std::string& tid);

  static std::vector<TableRows> queue;
  // API names re-sent by the last Api2::executeQueue.
  static std::vector<std::string> apiNames;
};
