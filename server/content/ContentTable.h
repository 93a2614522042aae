#pragma once
// Game content as the server sends it: tables of rows of text fields. Rows and fields are
// kept in byte order, which is also the order the client reads them in.
#include <map>
#include <string>

using ContentRow = std::map<std::string, std::string>;
using ContentTable = std::map<std::string, ContentRow>;
using ContentTables = std::map<std::string, ContentTable>;
