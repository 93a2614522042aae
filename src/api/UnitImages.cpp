/*
 * Fetches numbered image files into local folders, keeps them enciphered on disk and turns them
 * into sprites when asked. startFolder zeroes a folder's indexes, and getImages then marks each
 * file as present or sends a request for it. The completion getImageCallback finds its folder and
 * index again from the URL alone, stores the body and closes the index. Status, errors and the two
 * counters are static, so starting one folder also restarts the counters for the other. Showing an
 * image runs readImage, decodeImage and readImageBytes, which consult the disk and not the
 * statuses.
 */
#include "api/UnitImages.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

#include "api/Api2.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherKey.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"

std::map<std::string, std::map<int, int>> UnitImages::imageStatus;
std::map<std::string, std::map<int, int>> UnitImages::imageError;
int UnitImages::return_counter_now = 0;
int UnitImages::return_counter_max = 0;

namespace {

// getImageStatus waits for this many indexes, so a batch started with a smaller count would leave
// the rest at 0 and the folder would not reach 2.
constexpr int FOLDER_SCAN = 135;

// Pads to five digits: "unit_cut_" and 12 give "unit_cut_00012.enc", a form splitImageUrl and
// imageNumber can take apart again.
std::string fileName(const std::string& prefix, int number) { return engine::strf("%s%05d.enc", prefix.c_str(), number); }

}  // namespace

void UnitImages::prepareFolder(const std::string& folder) {
  static std::set<std::string> swept;
  auto& files = engine::Files::shared();
  std::string dir = files.writableDir() + folder;
  if (!files.dirExists(dir)) files.createDir(dir);
  // insert reports true only for a directory new to the set, so the calls made for each arriving
  // image skip the sweep.
  if (swept.insert(dir).second) engine::Files::removeStaleTemporariesIn(dir);
}

void UnitImages::getCutinImages() { startFolder(CUTIN, "unit_cut_", cutinImageNumber); }

void UnitImages::getFullSizeUnitImages() { startFolder(FULL_SIZE_UNIT, "unit_illust_", fullSizeUnitNumber); }

void UnitImages::startFolder(const std::string& folder, const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) {
    imageStatus[folder][i] = 0;
    imageError[folder][i] = 0;
  }
  // Zeroed before getImages, which raises the maximum once for each missing file.
  return_counter_now = 0;
  return_counter_max = 0;
  getImages(count, folder, prefix);
}

void UnitImages::getImages(int count, const std::string& folder, const std::string& prefix) {
  prepareFolder(folder);
  for (int n = 1; n <= count; ++n) {
    std::string file = fileName(prefix, n);
    if (engine::Files::shared().exists(localPath(folder, file))) {
      imageStatus[folder][n - 1] = 2;
      imageError[folder][n - 1] = 0;
    } else {
      ++return_counter_max;
      // Set before the request is sent, so that the 2 from the callback is the later write.
      imageStatus[folder][n - 1] = 1;
      getImage(folder + "/" + file);
    }
  }
}

void UnitImages::getImage(const std::string& folderAndFile) {
  engine::HttpRequest request(engine::HttpRequest::Method::Get, Api2::imageBaseUrl + folderAndFile);
  request.setCompletion(&UnitImages::getImageCallback);
  engine::Http::shared().send(std::move(request));
}

// A failed reply also ends at status 2, so that the folder can finish; only imageError tells the
// difference. The fetched counter rises only for a 200 with a body, and can therefore stay below
// the requested one.
void UnitImages::getImageCallback(const engine::HttpReply& reply) {
  std::string folder, file;
  if (!splitImageUrl(reply.request->url(), folder, file)) return;
  int index = imageNumber(file) - 1;
  // A name without a number gives 0, hence index -1.
  if (index < 0) return;
  // An empty body is no image: storing it would make the file look present for good.
  if (reply.status == 200 && !reply.body.empty()) {
    ++return_counter_now;
    prepareFolder(folder);
    // A lost image is fetched again, so the write does not stall the frame waiting for the disk.
    bool written =
        engine::Files::shared().writeBytes(localPath(folder, file), reply.body, engine::Files::Durability::Cached);
    if (!written) engine::log("Api2: cannot write %s/%s", folder.c_str(), file.c_str());
    imageError[folder][index] = written ? 0 : 2;
  } else {
    imageError[folder][index] = 1;
  }
  imageStatus[folder][index] = 2;
}

// The first index that is not 2 decides: 2, 1, 0 answers 1. Reading through [] creates missing
// indexes as 0, so a folder never started answers 0.
int UnitImages::getImageStatus(const std::string& folder) {
  auto& statuses = imageStatus[folder];
  for (int i = 0; i < FOLDER_SCAN; ++i) {
    int status = statuses[i];
    if (status != 2) return status;
  }
  return 2;
}

int UnitImages::getImageError(const std::string& folder) {
  int largest = 0;
  for (const auto& [index, error] : imageError[folder]) largest = std::max(largest, error);
  return largest;
}

// Files already on disk are in neither number: with 100 of 135 present, requested is 35.
void UnitImages::getCounter(int& fetched, int& requested) {
  fetched = return_counter_now;
  requested = return_counter_max;
}

// Leaves the counters alone; startFolder resets those.
void UnitImages::resetStatuses() {
  for (const char* folder : {CUTIN, FULL_SIZE_UNIT}) {
    for (int i = 0; i < FOLDER_SCAN; ++i) {
      imageStatus[folder][i] = 0;
      imageError[folder][i] = 0;
    }
  }
}

std::string UnitImages::localPath(const std::string& folder, const std::string& file) {
  return engine::Files::shared().writableDir() + folder + "/" + file;
}

bool UnitImages::splitImageUrl(const std::string& url, std::string& folder, std::string& file) {
  // ".../cutin/unit_cut_00012.enc" gives "cutin" and "unit_cut_00012.enc". Neither part can hold a
  // slash, nor a dot before ".enc", so localPath stays one folder deep.
  static const std::regex urlPattern("/([a-zA-Z0-9_-]+?)/([a-zA-Z0-9_-]+?\\.enc)$");
  std::smatch match;
  if (!std::regex_search(url, match, urlPattern)) return false;
  folder = match[1];
  file = match[2];
  return true;
}

int UnitImages::imageNumber(const std::string& file) {
  // The search starts at the leftmost digit that can reach ".enc", so even the lazy +? takes all
  // of "00012", which atoi reads as 12.
  static const std::regex numberPattern("([0-9]+?)\\.enc$");
  std::smatch match;
  if (!std::regex_search(file, match, numberPattern)) return 0;
  return std::atoi(match[1].str().c_str());
}

bool UnitImages::readImageBytes(const std::string& folder, const std::string& file, std::string& bytes) {
  // The number in the name is half of the cipher pair: a stored file renamed to another number
  // would decipher to wrong bytes.
  auto pair = CipherKey::forImage(folder, imageNumber(file));
  if (!pair || !engine::Files::isSafeName(file)) return false;
  std::string path = localPath(folder, file);
  if (!engine::Files::shared().exists(path)) return false;
  bytes = engine::Files::shared().readBytes(path);
  Cipher::crypt(bytes, *pair);
  return true;
}

std::unique_ptr<engine::Bitmap> UnitImages::decodeImage(const std::string& folder, const std::string& file) {
  std::string bytes;
  if (!readImageBytes(folder, file, bytes)) return nullptr;
  auto bitmap = engine::Bitmap::fromBytes(bytes.data(), bytes.size());
  if (!bitmap) {
    engine::log("Api2: cannot decode %s/%s", folder.c_str(), file.c_str());
    std::remove(localPath(folder, file).c_str());
  }
  return bitmap;
}

engine::Sprite* UnitImages::readImage(const std::string& folder, const std::string& file) {
  auto& textures = engine::Stage::instance().textures();
  // The key is the file name without its folder; the differing prefixes keep the two folders
  // apart.
  if (engine::Texture* cached = textures.get(file)) return engine::Sprite::createFromTexture(cached);
  auto bitmap = decodeImage(folder, file);
  if (!bitmap) return nullptr;
  return engine::Sprite::createFromTexture(textures.add(file, std::move(*bitmap)));
}
