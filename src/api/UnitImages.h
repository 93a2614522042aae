#pragma once
// The unit images: every missing file of a folder is fetched once from the image
// server and stored as it arrives (enciphered); a shown image is deciphered from
// its file. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/gfx/Bitmap.h"

namespace engine {
class Sprite;
}

#include "engine/net/HttpReply.h"

class UnitImages {
 public:
  static constexpr int cutinImageNumber = 135;
  static constexpr int fullSizeUnitNumber = 135;
  static constexpr const char* CUTIN = "cutin";
  static constexpr const char* FULL_SIZE_UNIT = "FullSizeUnit";

  static void getCutinImages();
  static void getFullSizeUnitImages();
  // Resets the folder's indexes and both counters, then requests what is missing.
  static void startFolder(const std::string& folder, const std::string& prefix, int count);
  static void getImages(int count, const std::string& folder, const std::string& prefix);
  static void getImage(const std::string& folderAndFile);
  static void getImageCallback(const engine::HttpReply& reply);

  // 0 while some index was not requested, 1 while one is in flight, 2 when all answered.
  static int getImageStatus(const std::string& folder);
  // The largest image error of the folder: 0 none, 1 no image answered, 2 not written.
  static int getImageError(const std::string& folder);
  static void getCounter(int& fetched, int& requested);
  // Sets every index of both folders to 0 (the start of each batch).
  static void resetStatuses();

  // Creates an image folder when it is missing. The first time in a run it also deletes
  // what image writes cut short by a crash left there, which nothing else would remove.
  static void prepareFolder(const std::string& folder);
  // The local file of an image: the writable directory, the folder, "/", the name.
  static std::string localPath(const std::string& folder, const std::string& file);
  // The deciphered bytes of a stored image; false for another folder or a missing file.
  static bool readImageBytes(const std::string& folder, const std::string& file, std::string& bytes);
  // The stored image deciphered and decoded; null when it is missing or of
  // another folder. A file that does not decode is deleted, so that the next
  // start fetches it again.
  static std::unique_ptr<engine::Bitmap> decodeImage(const std::string& folder, const std::string& file);
  // A new sprite of the image, decoded once and then kept in the stage's
  // textures under the file name; null when it cannot be shown.
  static engine::Sprite* readImage(const std::string& folder, const std::string& file);
  // The folder and the file name at the end of an image URL; false when it names no ".enc" file.
  static bool splitImageUrl(const std::string& url, std::string& folder, std::string& file);
  // The number in "unit_cut_00012.enc" (12), 0 when there is none.
  static int imageNumber(const std::string& file);

  // Folder -> index (image number - 1) -> status or error.
  static std::map<std::string, std::map<int, int>> imageStatus;
  static std::map<std::string, std::map<int, int>> imageError;
  static int return_counter_now;
  static int return_counter_max;
};
