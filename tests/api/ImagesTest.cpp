/*
 * Follows unit images from the check for missing files through download and storage to deciphering
 * and the finished sprite. A typical test fills the rig's temporary folder, scripts the replies,
 * starts the fetch and then steps the loop to deliver them. Files and replies must be in place
 * before the fetch starts, because it looks at the folder and sends its requests within the call.
 * The status and error lists count from 0, so image 12 is entry 11.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ApiRig.h"
#include "api/UnitImages.h"
#include "engine/base/ReleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/stage/Stage.h"

namespace {

std::string imageUrl(const char* folder, const char* prefix, int n) {
  return kImageUrl + engine::strf("%s/%s%05d.enc", folder, prefix, n);
}

}  // namespace

TEST(Images, AllPresentRequestsNothingAndFinishesAtOnce) {
  ApiRig rig;
  // Numbers 1 to 135 are the full set of a folder.
  rig.storeImages("cutin", "unit_cut_", 1, 135);
  Api2::getCutinImages();
  EXPECT_TRUE(rig.scripted->sent().empty());
  // No frame has been stepped: with nothing to wait for, the call itself sets the status.
  EXPECT_EQ(Api2::getCutinImagesStatus(), API_STATUS_FINISHED);
  // Starting from -1 shows that getCounter() really writes the zeros.
  int fetched = -1, requested = -1;
  Api2::getCounter(fetched, requested);
  EXPECT_EQ(fetched, 0);
  EXPECT_EQ(requested, 0);
}

TEST(Images, MissingImagesAreRequestedInNumberOrderAndStoredAsTheyArrive) {
  ApiRig rig;
  // With only number 1 stored, 2 to 135 remain: 134 requests.
  rig.storeImages("FullSizeUnit", "unit_illust_", 1, 1);
  // Answers the URLs that have no script of their own, one frame after sending.
  rig.scripted->setFallback({200, "enc-bytes", 1});
  Api2::getFullSizeUnitImages();
  const auto& sent = rig.scripted->sent();
  ASSERT_EQ(sent.size(), 134u);
  EXPECT_EQ(sent.front()->url(), imageUrl("FullSizeUnit", "unit_illust_", 2));
  EXPECT_EQ(sent.back()->url(), imageUrl("FullSizeUnit", "unit_illust_", 135));
  int fetched = 0, requested = 0;
  Api2::getCounter(fetched, requested);
  EXPECT_EQ(requested, 134);
  // The replies are due in the next frame, so the requests are still open here.
  EXPECT_EQ(Api2::getFullSizeUnitImagesStatus(), API_STATUS_SENT);
  rig.steps(1);
  Api2::getCounter(fetched, requested);
  EXPECT_EQ(fetched, 134);
  EXPECT_EQ(Api2::getFullSizeUnitImagesStatus(), API_STATUS_FINISHED);
  EXPECT_EQ(Api2::getFullSizeUnitImagesError(), 0);
  // The reply's bytes are stored as they came; deciphering waits until the image is read.
  EXPECT_EQ(engine::Files::shared().readBytes(UnitImages::localPath("FullSizeUnit", "unit_illust_00135.enc")),
            "enc-bytes");
}

TEST(Images, FailedDownloadsLeaveNoFileAndReportTheFolderError) {
  struct Case {
    const char* name;
    long status;
    std::string body;
  } cases[] = {{"404", 404, "nf"}, {"no connection", -1, ""}, {"empty 200", 200, ""}};
  for (const auto& c : cases) {
    // A new rig for each case gives it a folder and a transport of its own.
    ApiRig rig;
    rig.storeImages("cutin", "unit_cut_", 1, 135);
    // Leaves number 12 as the only image missing, so one scripted reply is enough.
    std::remove(UnitImages::localPath("cutin", "unit_cut_00012.enc").c_str());
    rig.scripted->script(imageUrl("cutin", "unit_cut_", 12), {c.status, c.body, 1});
    Api2::getCutinImages();
    rig.steps(1);
    // Finished means only that the request is over; the error entry beside it tells that it
    // failed.
    EXPECT_EQ(UnitImages::imageStatus["cutin"][11], API_STATUS_FINISHED) << c.name;
    EXPECT_EQ(UnitImages::imageError["cutin"][11], 1) << c.name;
    // One failed image out of 135 is enough to set the error of the whole folder.
    EXPECT_EQ(Api2::getCutinImagesError(), 1) << c.name;
    EXPECT_FALSE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_00012.enc"))) << c.name;
  }
}

TEST(Images, AFileThatCannotBeWrittenIsErrorTwoButCountsAsFetched) {
  ApiRig rig;
  rig.storeImages("cutin", "unit_cut_", 2, 135);
  // A directory where the file should go makes the write fail.
  engine::Files::shared().createDir(UnitImages::localPath("cutin", "unit_cut_00001.enc"));
  rig.scripted->setFallback({200, "bytes", 1});
  Api2::getCutinImages();
  rig.steps(1);
  int fetched = 0, requested = 0;
  Api2::getCounter(fetched, requested);
  // The directory bearing the image's name didn't pass for a stored image: number 1 was requested
  // and its reply counted. Error 2 sets the failed write apart from error 1, the failed download.
  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(Api2::getCutinImagesError(), 2);
  EXPECT_EQ(Api2::getCutinImagesStatus(), API_STATUS_FINISHED);
}

// A kill between the write of an image's temporary file and its rename leaves the
// temporary behind; whole or not, it is no image: the image is missing, and fetched.
TEST(Images, AWriteCutShortIsNeverReadAsAnImageAndTheImageIsFetchedAgain) {
  ApiRig rig;
  auto png = engine::Bitmap(5, 3, {40, 50, 60, 255}).toPng();
  std::string enciphered(png.begin(), png.end());
  // Enciphered for cutin image 12, so that the stored download can be decoded at the end.
  Cipher::crypt(enciphered, *CipherKey::forImage("cutin", 12));
  rig.storeImages("cutin", "unit_cut_", 1, 135);
  const std::string path = UnitImages::localPath("cutin", "unit_cut_00012.enc");
  std::remove(path.c_str());
  for (const char* leftover : {".tmp-a1B2c3", ".tmp-Zz09Yy"}) {
    std::ofstream(path + leftover, std::ios::binary) << enciphered.substr(0, enciphered.size() / 2);
  }
  std::ofstream(path + ".tmp-q8R7s6", std::ios::binary) << enciphered;  // written whole, never renamed
  // Neither the halves nor the complete temporary may stand in for the image.
  EXPECT_FALSE(Api2::readImage("cutin", "unit_cut_00012.enc"));

  rig.scripted->script(imageUrl("cutin", "unit_cut_", 12), {200, enciphered, 1});
  Api2::getCutinImages();
  // The other 134 images are present, so a single request shows that only number 12 was taken as
  // missing.
  ASSERT_EQ(rig.scripted->sent().size(), 1u);
  EXPECT_EQ(rig.scripted->sent().front()->url(), imageUrl("cutin", "unit_cut_", 12));
  rig.steps(1);
  EXPECT_EQ(Api2::getCutinImagesError(), 0);
  EXPECT_EQ(engine::Files::shared().readBytes(path), enciphered);
  auto bitmap = UnitImages::decodeImage("cutin", "unit_cut_00012.enc");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 5);
  // The last pixel of the 5 by 3 picture, so the data came through to its end.
  EXPECT_EQ(bitmap->pixel(4, 2).b, 60);
}

// Nothing else removes what a kill before the rename left: the first download of a run clears
// each folder of it, and leaves the folder alone from then on.
TEST(Images, EachFolderIsClearedOfLeftoverTemporariesOnceARunAndKeepsEveryOtherFile) {
  ApiRig rig;
  // Both folders are complete, so any clearing seen below comes from the fetch call and not from a
  // download.
  rig.storeImages("cutin", "unit_cut_", 1, 135);
  rig.storeImages("FullSizeUnit", "unit_illust_", 1, 135);
  const auto write = [](const std::string& path) { std::ofstream(path, std::ios::binary) << "half"; };
  const auto exists = [](const std::string& path) { return engine::Files::shared().exists(path); };
  const std::string cutinLeftover = UnitImages::localPath("cutin", "unit_cut_00012.enc.tmp-a1B2c3");
  const std::string illustLeftover = UnitImages::localPath("FullSizeUnit", "unit_illust_00003.enc.tmp-Zz09Yy");
  // Has no temporary's suffix, so the clearing must pass it by.
  const std::string unrelated = UnitImages::localPath("cutin", "notes.txt");
  for (const std::string& path : {cutinLeftover, illustLeftover, unrelated}) write(path);

  Api2::getCutinImages();
  EXPECT_TRUE(rig.scripted->sent().empty());
  EXPECT_FALSE(exists(cutinLeftover));
  EXPECT_TRUE(exists(UnitImages::localPath("cutin", "unit_cut_00012.enc")));
  EXPECT_TRUE(exists(unrelated));
  // Clearing goes folder by folder: the cutin fetch leaves the other folder as it was.
  EXPECT_TRUE(exists(illustLeftover)) << "a folder not used yet";
  Api2::getFullSizeUnitImages();
  EXPECT_FALSE(exists(illustLeftover));
  EXPECT_TRUE(exists(UnitImages::localPath("FullSizeUnit", "unit_illust_00003.enc")));

  // Put back after the folder was cleared; if the second fetch listed the folder again, this file
  // would be gone.
  write(cutinLeftover);
  Api2::getCutinImages();
  EXPECT_TRUE(exists(cutinLeftover)) << "one listing per folder and run";
}

TEST(Images, TheCallbackParsesFolderAndNumberFromTheUrl) {
  ApiRig rig;
  // The counter is static, so the test compares the difference and doesn't rely on where it
  // starts.
  int before = UnitImages::return_counter_now;
  engine::HttpReply reply;
  reply.status = 200;
  reply.body = "b";
  // Both names mean image 7 despite their different padding, and the second has an extra path
  // segment before the folder. They share status entry 6, but each file is stored under the name
  // in its URL.
  for (const char* url : {"http://img.test/cutin/unit_cut_00007.enc", "http://img.test/x/cutin/unit_cut_07.enc"}) {
    reply.request = std::make_shared<engine::HttpRequest>(engine::HttpRequest::Method::Get, url);
    UnitImages::getImageCallback(reply);
  }
  EXPECT_EQ(UnitImages::imageStatus["cutin"][6], API_STATUS_FINISHED);
  EXPECT_TRUE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_00007.enc")));
  EXPECT_TRUE(engine::Files::shared().exists(UnitImages::localPath("cutin", "unit_cut_07.enc")));
  reply.request = std::make_shared<engine::HttpRequest>(engine::HttpRequest::Method::Get, "http://img.test/no.png");
  UnitImages::getImageCallback(reply);  // no match: nothing changes
  // Two replies matched; the third had no folder and number to count under.
  EXPECT_EQ(UnitImages::return_counter_now, before + 2);
}

TEST(Images, StoredFilesAreDecipheredWithTheFolderAndTheImageNumber) {
  ApiRig rig;
  // The explicit length carries the text past its inner zero byte: 19 written characters and the
  // literal's own terminator make 20.
  std::string plain("\x89PNG\r\n\x1a\n-payload-\0-", 20);
  std::string enciphered = plain;
  // The key depends on folder and number, so it must match the name the file is stored under next.
  Cipher::crypt(enciphered, *CipherKey::forImage("cutin", 12));
  rig.storeImages("cutin", "unit_cut_", 12, 12, enciphered);
  std::string bytes;
  ASSERT_TRUE(UnitImages::readImageBytes("cutin", "unit_cut_00012.enc", bytes));
  EXPECT_EQ(bytes, plain);
  EXPECT_FALSE(UnitImages::readImageBytes("cutin", "unit_cut_00013.enc", bytes));  // missing
  EXPECT_FALSE(UnitImages::readImageBytes("other", "unit_cut_00012.enc", bytes));   // a third folder
  // A name with a path in it is refused, even though this one would lead to the stored file.
  EXPECT_FALSE(UnitImages::readImageBytes("cutin", "../cutin/unit_cut_00012.enc", bytes));
  EXPECT_EQ(UnitImages::imageNumber("unit_illust_00135.enc"), 135);
  // 0 stands for a name without a number; real images start at 1.
  EXPECT_EQ(UnitImages::imageNumber("noimage.enc"), 0);
}

TEST(Images, DecodesStoredImagesAndDeletesThoseThatDoNotDecode) {
  ApiRig rig;
  engine::Bitmap picture(3, 2, {10, 20, 30, 255});
  auto png = picture.toPng();
  std::string good(png.begin(), png.end());
  // Enciphered for number 4; the first damaged case below stores the same bytes as number 5, where
  // the key no longer fits.
  Cipher::crypt(good, *CipherKey::forImage("FullSizeUnit", 4));
  rig.storeImages("FullSizeUnit", "unit_illust_", 4, 4, good);
  auto bitmap = UnitImages::decodeImage("FullSizeUnit", "unit_illust_00004.enc");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 3);
  EXPECT_EQ(bitmap->pixel(2, 1).g, 20);

  struct Case {
    const char* name;
    std::string bytes;
  } damaged[] = {{"another image's cipher", good}, {"truncated", good.substr(0, 20)}, {"empty", ""}};
  for (const auto& c : damaged) {
    // Written anew for each case, since the decode before it deleted the file.
    rig.storeImages("FullSizeUnit", "unit_illust_", 5, 5, c.bytes);
    EXPECT_FALSE(UnitImages::decodeImage("FullSizeUnit", "unit_illust_00005.enc")) << c.name;
    // Once deleted, the image counts as missing, and a later fetch can request it again.
    EXPECT_FALSE(engine::Files::shared().exists(UnitImages::localPath("FullSizeUnit", "unit_illust_00005.enc")))
        << c.name;
  }
  EXPECT_FALSE(UnitImages::decodeImage("FullSizeUnit", "unit_illust_00005.enc"));  // missing
}

TEST(Images, ReadImageDecodesOnceThenAnswersFromTheTextures) {
  ApiRig rig;
  auto& textures = engine::Stage::instance().textures();
  // The textures belong to the shared stage, so leftovers from other tests would upset the count
  // at the end.
  textures.clear();
  auto png = engine::Bitmap(4, 4, {1, 2, 3, 255}).toPng();
  std::string file(png.begin(), png.end());
  Cipher::crypt(file, *CipherKey::forImage("cutin", 9));
  rig.storeImages("cutin", "unit_cut_", 9, 9, file);

  engine::RcPtr<engine::Sprite> first = Api2::readImage("cutin", "unit_cut_00009.enc");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contentSize().w, 4);
  // With the file gone, only the texture cache can answer the next read.
  std::remove(UnitImages::localPath("cutin", "unit_cut_00009.enc").c_str());
  // Cached under the file name alone: even another folder answers it now.
  engine::RcPtr<engine::Sprite> again = Api2::readImage("elsewhere", "unit_cut_00009.enc");
  ASSERT_TRUE(again);
  // Two sprites may differ, but they must share one texture.
  EXPECT_EQ(again->texture(), first->texture());
  EXPECT_FALSE(Api2::readImage("elsewhere", "unit_cut_00010.enc"));
  EXPECT_FALSE(Api2::readImage("cutin", "unit_cut_00010.enc"));
  // The two failed reads left no entry behind.
  EXPECT_EQ(textures.size(), 1u);
  // Releases what still waits in the pool before the cache is emptied for the tests that follow.
  engine::ReleasePool::instance().drain();
  textures.clear();
}
