# The cipher key shared by the client, the server and the asset tools. Changing any value
# invalidates every stored table, stored token and downloaded image file, so it is a build
# setting with fixed defaults; it is written into one generated header and nowhere else.
set(QV_CIPHER_MULTIPLIER "0x9E3779B1" CACHE STRING "Keystream multiplier (odd, 32-bit)")
set(QV_CIPHER_GROUP_TYPES
  "user=1;quest=2;unit=3;duel=4;skill=5;event=6;lottery=7;shop=8;help=9;npc=10;book=11;notice=12"
  CACHE STRING "Type number per URL group")
set(QV_CIPHER_CALL_FILES
  "user/getOne=1;user/getRank=2;user/checkName=3;user/register=4;user/getMasterVersion=5;user/getCurrentToken=6;\
quest/getQuests=1;quest/getStages=2;quest/getBattles=3;quest/getBattleClearFlag=4;quest/clearBattle=5;\
quest/startBattle=6;quest/continue=7;quest/clearBattleId=8;quest/getQuestClearFlag=9;quest/getStageClearFlag=10;\
quest/clearQuest=11;quest/clearStage=12;quest/clearContinueCount=13;\
unit/getUnits=1;unit/getUserUnits=2;unit/addUnitCost=3;unit/synthesize=4;unit/openSkill=5;unit/sellUnits=6;\
unit/setProtect=7;unit/getCutinImageVersion=8;unit/getFullSizeUnitImageVersion=9;\
duel/getRank=1;skill/getSkill=1;event/getEvents=1;help/getHelps=1;\
lottery/getLotteries=1;lottery/doLottery=2;shop/getShops=1;shop/buyItem=2;\
npc/getAis=1;npc/getNpcUnits=2;book/getBook=1;book/openPicture=2;\
notice/getCount=1;notice/getNew=2;notice/open=3"
  CACHE STRING "File number per call path (group/action)")
set(QV_CIPHER_TOKEN_PAIR "100;1" CACHE STRING "Type and file number of the stored API token")
set(QV_CIPHER_IMAGE_FOLDER_TYPES "cutin=101;FullSizeUnit=102"
  CACHE STRING "Type number per image folder; the file number is the image number")

function(qv_cipher_entries var list)
  set(out "")
  foreach(item IN LISTS list)
    if(NOT item MATCHES "^([A-Za-z0-9_/]+)=([0-9]+)$")
      message(FATAL_ERROR "cipher key: malformed entry '${item}'")
    endif()
    string(APPEND out "    {\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}},\n")
  endforeach()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

qv_cipher_entries(QV_CIPHER_GROUP_ENTRIES "${QV_CIPHER_GROUP_TYPES}")
qv_cipher_entries(QV_CIPHER_CALL_ENTRIES "${QV_CIPHER_CALL_FILES}")
qv_cipher_entries(QV_CIPHER_FOLDER_ENTRIES "${QV_CIPHER_IMAGE_FOLDER_TYPES}")
list(GET QV_CIPHER_TOKEN_PAIR 0 QV_CIPHER_TOKEN_TYPE)
list(GET QV_CIPHER_TOKEN_PAIR 1 QV_CIPHER_TOKEN_FILE)

set(QV_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated CACHE INTERNAL "")
configure_file(${CMAKE_CURRENT_LIST_DIR}/CipherConstants.h.in
  ${QV_GENERATED_DIR}/api/codec/CipherConstants.h @ONLY)
