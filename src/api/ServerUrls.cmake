# Where the client finds the game server and the image server; an https URL
# works too (certificates are verified).
set(QV_API_BASE_URL "http://127.0.0.1:3000/api/1.0/" CACHE STRING "Base URL of the game server's API")
set(QV_IMAGE_BASE_URL "http://127.0.0.1:3000/" CACHE STRING "Base URL of the unit image server")
target_compile_definitions(qv_api PRIVATE
  QV_API_BASE_URL="${QV_API_BASE_URL}" QV_IMAGE_BASE_URL="${QV_IMAGE_BASE_URL}")
