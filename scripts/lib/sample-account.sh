# The sample database and the account that may back it up, as created by
# `mariadb-sandbox load-sample`. A throwaway credential of a throwaway
# server: the run script shows it so that a person knows what to type, and the
# end-to-end tests type it into the window.
#
# Sourced, never run.
SAMPLE_HOST=127.0.0.1
SAMPLE_DATABASE=shop
SAMPLE_ACCOUNT=backup
SAMPLE_PASSWORD='s3cret-Pw'
