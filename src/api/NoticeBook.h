#pragma once
// The notice table "notice", rewritten by the client after the new-notice and
// the notice-open answers. Stored as a plain object of row objects, every field
// a text, enciphered with the pair of "getNewNotice". Main thread only.
#include <string>

class NoticeBook {
 public:
  static constexpr const char* TABLE = "notice";
  static constexpr const char* TMP_TABLE = "notice_tmp";

  // The stored notices with the rows of "notice_tmp" laid over them.
  static void mergeNotices();
  // Marks the notice named by an open answer as read, or removes it when it
  // carries no item; an answer without a "notice_id" text changes nothing.
  static void openNotice(const std::string& body, int type, int file);
};
