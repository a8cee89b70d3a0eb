-- The sample database "shop": small enough to read, awkward enough to catch a
-- dump or restore that loses data. Text in several scripts and four-byte
-- characters (utf8mb4), quotes, backslashes and control characters, a table
-- and columns with non-ASCII names, a latin1 table, timestamps, binary data
-- holding every byte value, NULL beside empty values, a few thousand generated
-- rows and a view. The account that may dump it is created by
-- `mariadb-sandbox load-sample`, not here.

SET NAMES utf8mb4;
-- The generated rows below need more than the default 1000 iterations.
SET SESSION max_recursive_iterations = 100000;
CREATE DATABASE shop CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
USE shop;

CREATE TABLE customers (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  name VARCHAR(100) NOT NULL,
  city VARCHAR(100) NOT NULL,
  note TEXT NULL
) ENGINE=InnoDB;

INSERT INTO customers VALUES
  (1, '陳大文', '臺北市', '繁體中文：備份與還原'),
  (2, '李小龍', '香港', NULL),
  (3, '山田太郎', '東京', 'ひらがな・カタカナ・漢字'),
  (4, 'Иван Петров', 'Москва', 'Кириллица, ёЁ'),
  (5, 'محمد علي', 'القاهرة', 'نص عربي من اليمين إلى اليسار'),
  (6, 'Zoë O''Brien', 'Zürich', 'quote '' double " backslash \\ tab \t newline \n return \r end'),
  (7, 'Emoji Fan 😀', 'Smile City 🏙️', '🍣🍜🎉 👩‍👩‍👧 four-byte characters'),
  (8, '김민준', '서울', '한글'),
  (9, 'Ελένη', 'Αθήνα', 'Ελληνικά'),
  (10, '', '', '');

CREATE TABLE products (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  sku CHAR(8) NOT NULL UNIQUE,
  title VARCHAR(200) NOT NULL,
  price DECIMAL(10, 2) NOT NULL,
  weight DOUBLE NULL,
  in_stock BOOLEAN NOT NULL
) ENGINE=InnoDB;

INSERT INTO products VALUES
  (1, 'TEA-0001', '凍頂烏龍茶 🍵', 480.00, 0.15, TRUE),
  (2, 'SOY-0002', '醤油（こいくち）', 3.99, 1.0000001, TRUE),
  (3, 'HON-0003', 'Мёд липовый', 12.50, NULL, FALSE),
  (4, 'DAT-0004', 'تمر مجدول', 25.00, 2.5e-3, TRUE),
  (5, 'ZER-0005', 'Zero', 0.00, -0.0, FALSE);

CREATE TABLE orders (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  customer_id INT UNSIGNED NOT NULL,
  product_id INT UNSIGNED NOT NULL,
  quantity SMALLINT NOT NULL,
  placed_at TIMESTAMP NOT NULL,
  delivered_on DATE NULL,
  memo VARCHAR(100) NOT NULL,
  KEY by_customer (customer_id)
) ENGINE=InnoDB;

INSERT INTO orders
WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
SELECT i, i % 10 + 1, i % 5 + 1, (i * 7) % 23 - 3,
       TIMESTAMP '2024-01-01 00:00:00' + INTERVAL i * 97 MINUTE,
       IF(i % 4 = 0, NULL, DATE '2024-01-03' + INTERVAL i DAY),
       CONCAT('訂單 #', i, IF(i % 3 = 0, ' ✓', ' —'), IF(i % 11 = 0, ' 🚚', ''))
FROM n;

CREATE TABLE attachments (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  file_name VARCHAR(100) NOT NULL,
  content LONGBLOB NULL
) ENGINE=InnoDB;

INSERT INTO attachments VALUES
  (1, 'every-byte.bin', 0x000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9FA0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDFE0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF),
  (2, 'zeros.bin', REPEAT(0x00, 300)),
  (3, 'ones.bin', REPEAT(0xFF, 300)),
  (4, 'escapes.bin', 0x5C27220D0A1A0009),
  (5, 'empty.bin', ''),
  (6, 'missing.bin', NULL);

-- 64 KiB that look random but are the same on every load.
SET SESSION group_concat_max_len = 1048576;
INSERT INTO attachments
SELECT 7, 'pseudo-random.bin', GROUP_CONCAT(UNHEX(SHA2(i, 256)) ORDER BY i SEPARATOR '')
FROM (WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2048)
      SELECT i FROM n) AS blocks;

CREATE TABLE `備註` (
  `編號` INT UNSIGNED NOT NULL PRIMARY KEY,
  `內容` VARCHAR(200) NOT NULL
) ENGINE=InnoDB;

INSERT INTO `備註` VALUES
  (1, '每日備份至 C 槽'),
  (2, '資料庫名稱與日期組成檔名');

CREATE TABLE legacy_latin1 (
  id INT UNSIGNED NOT NULL PRIMARY KEY,
  word VARCHAR(40) NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;

INSERT INTO legacy_latin1 VALUES (1, 'café'), (2, 'naïve'), (3, 'smørrebrød');

CREATE VIEW customer_totals AS
  SELECT c.name, COUNT(o.id) AS orders, SUM(o.quantity) AS items
  FROM customers AS c LEFT JOIN orders AS o ON o.customer_id = c.id
  GROUP BY c.id, c.name;
