// Api's unit images: the batch downloads, the version check that fetches only
// changed files, the stored-file checks and the dialog test over a layer.
#include <algorithm>
#include <cctype>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiInternal.h"
#include "api/UnitImages.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/TextLabel.h"
#include "engine/platform/Files.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

using namespace ApiInternal;

namespace {

// Both image folders use this count; the files are numbered from 1 up to and including it.
constexpr int IMAGE_COUNT = 135;

constexpr engine::Size2 OVER_LAYER_TEST_SIZE{512, 256};
constexpr float OVER_LAYER_TEST_FONT_SIZE = 30;

// Every folder other than CUTIN gets the full-size prefix, so a third folder would need a case of
// its own.
std::string imagePrefixOf(const std::string& folder) {
  return folder == UnitImages::CUTIN ? "unit_cut_" : "unit_illust_";
}

// The number is padded to five digits: "unit_cut_" and 7 give "unit_cut_00007.enc". The same name
// is used in the download address and in the local path.
std::string imageFile(const std::string& prefix, int number) {
  return engine::strf("%s%05d.enc", prefix.c_str(), number);
}

// "FullSizeUnit" -> "master_fullsizeunit".
std::string imageVersionTable(const std::string& folder, bool current) {
  std::string name = folder;
  // Taking unsigned char matters, because tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return (current ? "master_current_" : "master_") + name;
}

}  // namespace

// ---- Unit images

void Api::getCutinImages(engine::Layer* layer, StatusCallback cb) {
  // getImages only adds to updateCount and getImageCallback only adds to currentCount, so both
  // must start at zero here. They are shared by all image downloads, as is imageCallback, so only
  // one batch may run at a time.
  currentCount = 0;
  updateCount = 0;
  getImages(IMAGE_COUNT, UnitImages::CUTIN, imagePrefixOf(UnitImages::CUTIN), layer, std::move(cb));
}

void Api::getFullSizeUnitImages(engine::Layer* layer, StatusCallback cb) {
  currentCount = 0;
  updateCount = 0;
  getImages(IMAGE_COUNT, UnitImages::FULL_SIZE_UNIT, imagePrefixOf(UnitImages::FULL_SIZE_UNIT), layer, std::move(cb));
}

void Api::getImages(int count, const std::string& folder, const std::string& prefix, engine::Layer* layer,
                    StatusCallback cb) {
  UnitImages::prepareFolder(folder);
  // A batch that merely fills gaps must not mark a version list as fetched, so no folder is left
  // to record.
  versionToRecord.clear();
  bool missing = false;
  for (int i = 1; i <= count; ++i) {
    std::string file = imageFile(prefix, i);
    // Only presence is checked, so an outdated file is kept; replacing those is the work of
    // checkUpdatedImage.
    if (engine::Files::shared().exists(UnitImages::localPath(folder, file))) continue;
    ++updateCount;
    // The wait starts once, at the first missing file and before its request is sent. cb is copied
    // rather than moved, because it is still tested after the loop.
    if (!missing) imageCallback = startWait(layer, cb);
    missing = true;
    getImage(folder + "/" + file);
  }
  // 201 tells the caller that all files were already there and nothing was requested. No wait was
  // started, so the callback is called directly.
  if (!missing && cb) cb(201);
}

void Api::getImage(const std::string& path) {
  engine::HttpRequest request(engine::HttpRequest::Method::Get, imageBaseUrl + path);
  request.setCompletion(&Api::getImageCallback);
  engine::Http::shared().send(std::move(request));
}

// The batch's caller hears of its first failure, or of its last file written.
void Api::getImageCallback(const engine::HttpReply& reply) {
  if (reply.status != 200) {
    versionToRecord.clear();
    stopWait_CB(imageCallback, reply.status);
    return;
  }
  std::string folder, file;
  // All image requests share this one handler, which carries no state of its own, so the folder
  // and file are recovered from the request's address.
  if (!UnitImages::splitImageUrl(reply.request->url(), folder, file)) return;
  UnitImages::prepareFolder(folder);
  // An empty body is no image: stored, it would look present for good.
  if (reply.body.empty() || !engine::Files::shared().writeBytes(UnitImages::localPath(folder, file), reply.body,
                                                                 engine::Files::Durability::Cached)) {
    engine::log("Api: cannot write %s/%s", folder.c_str(), file.c_str());
    versionToRecord.clear();
    // The download itself succeeded, so 500 is reported here for the local failure to store the
    // file.
    stopWait_CB(imageCallback, 500);
    return;
  }
  // With updateCount at 3, the first two written files return here and the third goes on to record
  // the version and report 200. A failed file is not counted, so a batch with a failure does not
  // reach the total.
  if (++currentCount != updateCount) return;
  recordImageVersion();
  stopWait_CB(imageCallback, 200);
}

// The version list becomes the one to compare against only once every changed
// file of it was written: a failed download is asked for again by the next check.
void Api::recordImageVersion() {
  // Empty after a failure and for batches that came from getImages, which have no version list to
  // record.
  if (versionToRecord.empty()) return;
  syncTable(imageVersionTable(versionToRecord, false), imageVersionTable(versionToRecord, true));
  versionToRecord.clear();
}

void Api::getImageVersion(const std::string& path, const std::string& folder, const std::string& prefix,
                          StatusCallback cb) {
  // Set before the request, since both the reply below and the downloads that may follow it end
  // this same wait.
  imageCallback = startWait(nullptr, std::move(cb));
  versionToRecord.clear();
  std::string table = imageVersionTable(folder, false);
  CipherPair pair = pairOf(path);
  postRequest(baseUrl + path, getEncodedToken(pair.type, pair.file),
              [pair, table, folder, prefix](const engine::HttpReply& r) {
                if (r.status != 200) {
                  stopWait_CB(imageCallback, r.status);
                  return;
                }
                checkUpdateToken(r.body, pair.type, pair.file);
                setMaster(table, r.body);
                // The wait is not ended here: checkUpdatedImage ends it at once if nothing
                // changed, otherwise the last download does.
                checkUpdatedImage(folder, prefix, pair.type, pair.file);
              });
}

void Api::getCutinImageVersion(engine::Layer*, StatusCallback cb) {
  getImageVersion("unit/getCutinImageVersion", UnitImages::CUTIN, "unit_cut_", std::move(cb));
}

void Api::getFullSizeUnitImageVersion(engine::Layer*, StatusCallback cb) {
  getImageVersion("unit/getFullSizeUnitImageVersion", UnitImages::FULL_SIZE_UNIT, "unit_illust_", std::move(cb));
}

// Every changed image is fetched again; a row key that names no image number is skipped.
void Api::checkUpdatedImage(const std::string& folder, const std::string& prefix, int type, int file) {
  TableRows latest = readLocalValues(imageVersionTable(folder, false), {"id", "updated"}, type, file);
  // The current list is a copy of an earlier latest list, so the same cipher pair decodes both.
  TableRows current = readLocalValues(imageVersionTable(folder, true), {"id", "updated"}, type, file);
  std::vector<int> numbers;
  for (const auto& [key, row] : latest) {
    auto before = current.find(key);
    int updated = std::atoi(field(row, "updated").c_str());
    // An image is skipped only when its current number is at least the latest one. Current 5 and
    // latest 5 skip it, current 5 and latest 6 fetch it, and an image without a current row is
    // always a candidate.
    if (before != current.end() && std::atoi(field(before->second, "updated").c_str()) >= updated) continue;
    int number = std::atoi(key.c_str());
    if (number > 0) numbers.push_back(number);
  }
  // Must be set before any download starts, because getImageCallback reads it when the last file
  // is written. With no files to fetch, the list is recorded right away.
  versionToRecord = folder;
  if (numbers.empty()) {
    recordImageVersion();
    stopWait_CB(imageCallback, 200);
    return;
  }
  getImages2(folder, prefix, numbers);
}

void Api::getImages2(const std::string& folder, const std::string& prefix, const std::vector<int>& numbers) {
  UnitImages::prepareFolder(folder);
  currentCount = 0;
  // The total is fixed before the first request, so no early reply can be taken for the last one.
  // Files already present are requested too, and their replies overwrite them.
  updateCount = static_cast<int>(numbers.size());
  for (int number : numbers) getImage(folder + "/" + imageFile(prefix, number));
}

long Api::getFileSize(std::istream& stream) { return Api2::getFileSize(stream); }

// Asks only: the answers are not kept.
void Api::checkFile(const std::string& folder, int count) {
  for (int i = 1; i <= count; ++i) {
    engine::Files::shared().exists(UnitImages::localPath(folder, imageFile(imagePrefixOf(folder), i)));
  }
}

// A test of a dialog over a layer: one text button that closes it.
void Api::OverLayerTest(engine::Layer* layer) {
  if (!layer) return;
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return;
  FlexibleWindow* window = dialog->makeTemplateDialog(layer, OVER_LAYER_TEST_SIZE);
  if (!window) return;
  auto* text = engine::TextLabel::create("CloseBtn", "Arial", OVER_LAYER_TEST_FONT_SIZE);
  // The handler keeps a bare pointer to the dialog, so the button must not outlive it.
  auto* close = engine::MenuButton::fromLabel(text, [dialog](engine::MenuButton*) { dialog->CloseDialog(); });
  close->setName("CloseBtn");
  close->setPosition({window->contentSize().w / 2, window->contentSize().h / 2});
  engine::Menu* menu = engine::Menu::create();
  menu->setName("closeMenu");
  // With the menu at the window's origin, the button's position counts in window coordinates: for
  // a content size of 512 by 256 it sits at 256, 128, the middle.
  menu->setPosition({0, 0});
  menu->add(close);
  window->add(menu);
}
