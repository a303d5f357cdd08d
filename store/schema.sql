-- Household bookkeeping database. Money columns hold ten-thousandths of a yuan as INTEGER,
-- days are 'yyyy-MM-dd' text. No foreign keys: deletes take their dependants explicitly.

CREATE TABLE s_user (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    s_name  TEXT COLLATE NOCASE CHECK (length(s_name) <= 50),
    s_pwd   TEXT CHECK (length(s_pwd) <= 50),
    s_other TEXT CHECK (length(s_other) <= 250)
);

CREATE TABLE sys_sys (
    id     INTEGER,
    isuser TEXT CHECK (length(isuser) <= 50),
    ispwd  TEXT CHECK (length(ispwd) <= 50),
    isji   INTEGER
);

CREATE TABLE s_fl_s (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    f_id     INTEGER NOT NULL DEFAULT 0,
    f_name   TEXT COLLATE NOCASE CHECK (length(f_name) <= 50),
    f_pinyin TEXT CHECK (length(f_pinyin) <= 50),
    f_other  TEXT CHECK (length(f_other) <= 100)
);

CREATE TABLE s_fl_z (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    f_id     INTEGER NOT NULL DEFAULT 0,
    f_name   TEXT COLLATE NOCASE CHECK (length(f_name) <= 50),
    f_pinyin TEXT CHECK (length(f_pinyin) <= 50),
    f_other  TEXT CHECK (length(f_other) <= 100)
);

CREATE TABLE s_shouru (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    f_fenleiid  INTEGER,
    s_jine      INTEGER,
    s_userid    INTEGER,
    s_other     TEXT CHECK (length(s_other) <= 255),
    s_zhanghuid INTEGER,
    s_date      TEXT
);

CREATE TABLE s_zhichu (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    f_fenleiid  INTEGER,
    s_jine      INTEGER,
    s_userid    INTEGER,
    s_other     TEXT CHECK (length(s_other) <= 255),
    s_zhanghuid INTEGER,
    s_date      TEXT
);

CREATE TABLE s_zhanghu (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    z_name        TEXT COLLATE NOCASE CHECK (length(z_name) <= 50),
    z_zero        INTEGER NOT NULL DEFAULT 0,
    z_shouru      INTEGER NOT NULL DEFAULT 0,
    z_zhichu      INTEGER NOT NULL DEFAULT 0,
    z_jiechu      INTEGER NOT NULL DEFAULT 0,
    z_jieru       INTEGER NOT NULL DEFAULT 0,
    z_zhuanc      INTEGER NOT NULL DEFAULT 0,
    z_yue         INTEGER NOT NULL DEFAULT 0,
    z_zhuanr      INTEGER NOT NULL DEFAULT 0,
    z_zhuangzhang INTEGER NOT NULL DEFAULT 0,
    z_jie         INTEGER NOT NULL DEFAULT 0,
    z_huanc       INTEGER NOT NULL DEFAULT 0,
    z_huanr       INTEGER NOT NULL DEFAULT 0,
    z_huan        INTEGER NOT NULL DEFAULT 0,
    z_other       TEXT CHECK (length(z_other) <= 100)
);

CREATE TABLE s_zhanghuzz (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    other   TEXT CHECK (length(other) <= 250),
    zxmoney INTEGER,
    zdate   TEXT,
    zh1     INTEGER,
    zh2     INTEGER
);

CREATE TABLE s_jie_c (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    j_date       TEXT,
    z_id         INTEGER,
    j_chuMoney   INTEGER,
    j_ruMoney    INTEGER NOT NULL DEFAULT 0,
    j_yuMoney    INTEGER NOT NULL DEFAULT 0,
    j_shoudate   TEXT,
    j_jiege      TEXT CHECK (length(j_jiege) <= 50),
    j_jiekuanren INTEGER,
    j_other      TEXT CHECK (length(j_other) <= 250),
    j_class      TEXT CHECK (length(j_class) <= 50)
);

CREATE TABLE s_jie_r (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    j_date       TEXT,
    z_id         INTEGER,
    j_chuMoney   INTEGER,
    j_ruMoney    INTEGER NOT NULL DEFAULT 0,
    j_yuMoney    INTEGER NOT NULL DEFAULT 0,
    j_shoudate   TEXT,
    j_jiege      TEXT CHECK (length(j_jiege) <= 50),
    j_jiekuanren INTEGER,
    j_other      TEXT CHECK (length(j_other) <= 250),
    j_class      TEXT CHECK (length(j_class) <= 50)
);

CREATE TABLE s_jie_c_h (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    h_jid   INTEGER,
    h_date  TEXT,
    h_jine  INTEGER,
    h_name  TEXT CHECK (length(h_name) <= 50),
    h_other TEXT CHECK (length(h_other) <= 250),
    h_zid   INTEGER
);

CREATE TABLE s_jie_r_h (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    h_jid   INTEGER,
    h_date  TEXT,
    h_jine  INTEGER,
    h_name  TEXT CHECK (length(h_name) <= 50),
    h_other TEXT CHECK (length(h_other) <= 250),
    h_zid   INTEGER
);

CREATE TABLE s_yushuan (
    f_id    INTEGER PRIMARY KEY,
    y_money INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE s_jihua_s (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    j_name  TEXT CHECK (length(j_name) <= 100),
    j_sdate TEXT,
    j_edate TEXT,
    j_jine  INTEGER,
    j_other TEXT CHECK (length(j_other) <= 200),
    j_xx    TEXT CHECK (length(j_xx) <= 50)
);

CREATE TABLE s_jihua_z (
    id      INTEGER PRIMARY KEY AUTOINCREMENT,
    j_name  TEXT CHECK (length(j_name) <= 100),
    j_sdate TEXT,
    j_edate TEXT,
    j_jine  INTEGER,
    j_other TEXT CHECK (length(j_other) <= 200),
    j_xx    TEXT CHECK (length(j_xx) <= 50)
);

CREATE TABLE s_renls (
    sdate TEXT CHECK (length(sdate) <= 10),
    s_s   INTEGER,
    s_z   INTEGER,
    sname TEXT CHECK (length(sname) <= 50)
);

-- Entries joined with their names. Outer joins: an entry whose account was deleted stays in
-- lists and totals with an empty account name.
CREATE VIEW v_shouru AS
SELECT e.id, e.f_fenleiid, e.s_jine, e.s_userid, e.s_other, e.s_zhanghuid, e.s_date,
       c.f_name AS f_name, c.f_id AS dlid, p.f_name AS dlname, u.s_name AS s_name, a.z_name AS z_name
FROM s_shouru e
LEFT JOIN s_fl_s c ON c.id = e.f_fenleiid
LEFT JOIN s_fl_s p ON p.id = c.f_id
LEFT JOIN s_user u ON u.id = e.s_userid
LEFT JOIN s_zhanghu a ON a.id = e.s_zhanghuid;

CREATE VIEW v_zhichu AS
SELECT e.id, e.f_fenleiid, e.s_jine, e.s_userid, e.s_other, e.s_zhanghuid, e.s_date,
       c.f_name AS f_name, c.f_id AS dlid, p.f_name AS dlname, u.s_name AS s_name, a.z_name AS z_name
FROM s_zhichu e
LEFT JOIN s_fl_z c ON c.id = e.f_fenleiid
LEFT JOIN s_fl_z p ON p.id = c.f_id
LEFT JOIN s_user u ON u.id = e.s_userid
LEFT JOIN s_zhanghu a ON a.id = e.s_zhanghuid;

-- Every searched date and every joined or summed id. The entry indexes carry the amount so that
-- sums by day, by account or by member read the index alone.
CREATE INDEX ix_shouru_date ON s_shouru (s_date, s_jine);
CREATE INDEX ix_shouru_account ON s_shouru (s_zhanghuid, s_jine);
CREATE INDEX ix_shouru_category ON s_shouru (f_fenleiid, s_date);
CREATE INDEX ix_shouru_user ON s_shouru (s_userid, s_jine);
CREATE INDEX ix_zhichu_date ON s_zhichu (s_date, s_jine);
CREATE INDEX ix_zhichu_account ON s_zhichu (s_zhanghuid, s_jine);
CREATE INDEX ix_zhichu_category ON s_zhichu (f_fenleiid, s_date);
CREATE INDEX ix_zhichu_user ON s_zhichu (s_userid, s_jine);
CREATE INDEX ix_fl_s_parent ON s_fl_s (f_id);
CREATE INDEX ix_fl_s_name ON s_fl_s (f_name);
CREATE INDEX ix_fl_z_parent ON s_fl_z (f_id);
CREATE INDEX ix_fl_z_name ON s_fl_z (f_name);
CREATE INDEX ix_user_name ON s_user (s_name);
CREATE INDEX ix_zhanghuzz_date ON s_zhanghuzz (zdate);
CREATE INDEX ix_zhanghuzz_from ON s_zhanghuzz (zh1, zxmoney);
CREATE INDEX ix_zhanghuzz_to ON s_zhanghuzz (zh2, zxmoney);
CREATE INDEX ix_jie_c_date ON s_jie_c (j_date);
CREATE INDEX ix_jie_c_account ON s_jie_c (z_id, j_chuMoney);
CREATE INDEX ix_jie_c_member ON s_jie_c (j_jiekuanren);
CREATE INDEX ix_jie_r_date ON s_jie_r (j_date);
CREATE INDEX ix_jie_r_account ON s_jie_r (z_id, j_chuMoney);
CREATE INDEX ix_jie_r_member ON s_jie_r (j_jiekuanren);
CREATE INDEX ix_jie_c_h_loan ON s_jie_c_h (h_jid, h_jine);
CREATE INDEX ix_jie_c_h_account ON s_jie_c_h (h_zid, h_jine);
CREATE INDEX ix_jie_r_h_loan ON s_jie_r_h (h_jid, h_jine);
CREATE INDEX ix_jie_r_h_account ON s_jie_r_h (h_zid, h_jine);
CREATE INDEX ix_jihua_s_start ON s_jihua_s (j_sdate);
CREATE INDEX ix_jihua_z_start ON s_jihua_z (j_sdate);
CREATE INDEX ix_renls_name ON s_renls (sname);

PRAGMA user_version = 1;
