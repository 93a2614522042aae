// The live client's persisted queue: the calls that ran out of re-sends,
// sent again with the current token, and the queue's status.
#include <algorithm>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/ApiQueue.h"
#include "api/QueuedPayload.h"

// ---- The persisted queue

void Api2::executeQueue() {
  // Loading has to come before erasing, or the stored calls would be lost. The loop then saves
  // back each call that it sends again.
  ApiQueue::loadApiQueue();
  ApiQueue::eraseUserDefault();
  ApiQueue::apiNames.clear();
  for (const auto& element : ApiQueue::queue) {
    for (const auto& [tid, record] : element) {
      auto name = record.find("apiName");
      auto data = record.find("data");
      const ApiCallInfo* info = name == record.end() ? nullptr : ApiCallTable::byName(name->second);
      // An entry without a known name, a path or data is neither sent nor saved back.
      if (!info || info->path.empty() || data == record.end()) continue;
      // Only these two body shapes get the current token put in; the others are sent again with
      // their data as stored.
      const bool token = info->body == ApiCallInfo::Body::TokenOnly || info->body == ApiCallInfo::Body::TokenAndTid;
      auto params = std::make_shared<ApiParams>();
      *params = ApiParams{info->pair.type, info->pair.file, info->name, baseUrl + info->path, tid,
                          token ? QueuedPayload::withToken(data->second, info->pair, getToken()) : data->second,
                          &Api2::ApiHttpResponse, 0};
      // Saved under the same tid before posting, with the token taken out, since the next run puts
      // in whatever token is current then.
      ApiQueue::saveApiQueue(tid, {{"apiName", info->name},
                                   {"data", QueuedPayload::withoutToken(data->second, info->pair)},
                                   {"tid", tid}});
      ApiQueue::apiNames.push_back(info->name);
      ApiPostRequest(params);
    }
  }
}

// With no names noted by executeQueue the result stays at API_STATUS_IDLE.
int Api2::executeQueueStatus() {
  int result = API_STATUS_IDLE;
  for (const auto& name : ApiQueue::apiNames) result = std::max(result, status(name));
  if (result == API_STATUS_SENT) ApiQueue::apiNames.clear();
  return result;
}

int Api2::executeQueueError() { return largestError(ApiQueue::apiNames); }
